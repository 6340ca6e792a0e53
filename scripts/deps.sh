#!/usr/bin/env bash
# Installs the Debian packages (Debian 12 or 13) that a build or test run
# needs, skipping those already present. Each group holds everything its
# commands need on a minimal Debian root.
# Usage: scripts/deps.sh GROUP...  (build, test, windows, package, roots)
set -euo pipefail

# The one list of the project's Debian packages. Each package is named once,
# in the set that needs it; a group is the sets it needs.
# Ninja, which the presets generate for, builds on every processor.
set_compile=(build-essential cmake ninja-build)
set_linux=(
  g++ pkgconf libxcb1-dev libxcb-damage0-dev
  qt6-base-dev libgl-dev
  fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  # Qt's platform accessibility, which the tests turn on as a screen reader does.
  qt6-base-private-dev
)
set_fonts=(fonts-liberation2 fontconfig)
set_x_session=(xvfb xauth openbox xdotool x11-utils)
# Screenshots and their pixels; the icons' comparison.
set_images=(imagemagick)
# The sanitizers' and libFuzzer's runtimes are named by the version of the
# release's clang (14 on Debian 12, 19 on 13): @CLANG@ stands for it.
set_sanitizers=(clang libclang-rt-@CLANG@-dev)
set_measure=(valgrind)
# The C++ style check, over the files git lists.
set_style=(clang-format git)
# A session bus of the tests' own (dbus-daemon); dbus-launch (dbus-x11),
# through which libdbus autolaunches a bus as on a desktop, so that the
# end-to-end run can check that the program starts none; a Wayland
# compositor; AT-SPI's bus and its Python client, through which the
# end-to-end run reads the labels as a screen reader does.
set_session=(dbus-daemon dbus-x11 weston at-spi2-core python3-pyatspi)
# Wayland's Qt plugin, a dark colour scheme and X resources (Xft.dpi)
# for desktops.sh.
set_desktops=(qt6-wayland qt6ct x11-xserver-utils)
# The window managers of tests/app/window-managers.sh beside openbox, and
# the decoration kwin draws its frames with.
set_window_managers=(icewm xfwm4 fluxbox mutter kwin-x11 kwin-style-breeze twm)
# A screen reader heard end to end: Orca, and speech-dispatcher, whose
# generic module writes what Orca says to a file instead of a voice.
set_screen_reader=(orca speech-dispatcher)
set_mingw=(
  g++-mingw-w64-i686 binutils-mingw-w64-i686 googletest
  wine wine32:i386 fonts-wine
)
# Packages and their checks: Debian's build tools, lintian, AppStream's
# validator and catalogue composer with the SVG loader it reads the
# scalable icon with, piuparts; the icons' renderer (tools/make-icons.sh).
set_package=(
  dpkg-dev debhelper file lintian appstream appstream-compose librsvg2-common desktop-file-utils
  piuparts librsvg2-bin icoutils
)
# Minimal Debian roots made and entered (scripts/debian-root.sh).
set_roots=(debootstrap git)

group_build=(compile linux fonts)
group_test=(compile linux fonts style x_session images sanitizers measure session desktops screen_reader
  window_managers)
group_windows=(compile fonts x_session images mingw)
group_package=(compile linux fonts package images roots)
group_roots=(roots)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

wanted=()
declare -A seen=()
for group in "$@"; do
  if ! declare -p "group_${group}" >/dev/null 2>&1; then
    echo "deps.sh: no group '$group' (groups: build, test, windows, package, roots)" >&2
    exit 2
  fi
  declare -n sets="group_${group}"
  for set in "${sets[@]}"; do
    declare -n list="set_${set}"
    for package in "${list[@]}"; do
      [ -n "${seen[$package]:-}" ] || wanted+=("$package")
      seen[$package]=1
    done
    unset -n list
  done
  unset -n sets
done

if printf '%s\n' "${wanted[@]}" | grep -q ':i386$' &&
  ! dpkg --print-foreign-architectures | grep -qx i386; then
  as_root dpkg --add-architecture i386
fi

lock=(-o DPkg::Lock::Timeout=900)
# Package lists once, when they are missing or a name must be looked up.
lists_read=""
read_lists() {
  [ -z "$lists_read" ] || return 0
  as_root apt-get "${lock[@]}" update -q
  lists_read=1
}

# @CLANG@: the version of the clang installed, else of the release's.
if printf '%s\n' "${wanted[@]}" | grep -q '@CLANG@'; then
  clang_depends=$(dpkg-query -W -f='${Depends}' clang 2>/dev/null || true)
  if [ -z "$clang_depends" ]; then
    read_lists
    clang_depends=$(apt-cache depends clang 2>/dev/null || true)
  fi
  clang_version=$(grep -o 'clang-[0-9][0-9]*' <<<"$clang_depends" | head -n 1 | cut -d- -f2)
  [ -n "$clang_version" ] || {
    echo "deps.sh: no version of clang in this release's packages" >&2
    exit 1
  }
  wanted=("${wanted[@]//@CLANG@/$clang_version}")
fi

missing=()
for package in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  # Another apt may be running on the same machine: wait for its lock.
  read_lists
  as_root env DEBIAN_FRONTEND=noninteractive apt-get "${lock[@]}" install -y -q \
    --no-install-recommends "${missing[@]}"
  # A font folder changed after fontconfig's trigger ran (X's font index
  # written into fonts-urw-base35's Type1 folder) leaves the system's font
  # cache stale, and every program would then write a cache of its own into
  # HOME: the cache is brought up to date.
  if command -v fc-cache >/dev/null; then
    as_root fc-cache --system-only
  fi
fi
