#!/usr/bin/env bash
# Installs the Debian 12 packages that a build or test run needs, skipping
# those already present. Usage: scripts/deps.sh GROUP...  (build, test, windows)
set -euo pipefail

# The one list of the project's Debian packages, by what needs them.
packages_build=(
  cmake g++ make pkgconf
  qt6-base-dev libgl-dev
  fonts-liberation2 fonts-dejavu-core fontconfig
  libgtest-dev libgmock-dev libbenchmark-dev
)
packages_test=(
  xvfb xauth openbox xdotool x11-utils imagemagick
  clang libclang-rt-14-dev
  time hyperfine
  weston qt6-wayland qt6ct x11-xserver-utils
)
packages_windows=(
  cmake make g++-mingw-w64-i686 binutils-mingw-w64-i686 googletest
  wine wine32:i386 fonts-wine fonts-liberation2 fontconfig
  xvfb xauth openbox xdotool x11-utils imagemagick
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

wanted=()
for group in "$@"; do
  declare -n list="packages_${group}"
  wanted+=("${list[@]}")
done

if printf '%s\n' "${wanted[@]}" | grep -q ':i386$' &&
  ! dpkg --print-foreign-architectures | grep -qx i386; then
  as_root dpkg --add-architecture i386
fi

missing=()
for package in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
