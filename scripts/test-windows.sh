#!/usr/bin/env bash
# Cross-builds the 32-bit Windows program, runs its tests under wine side by
# side, each program in an X session (Xvfb under openbox) and a wine prefix
# of its own (tests/app/wine-group.sh), installs it, checks the executable
# (32-bit, windowed, Windows' own DLLs only, stripped, with its resources
# and version) and drives the installed optimization.exe end to end
# (tests/app/end-to-end.sh, tests/app/desktops.sh,
# tests/app/window-managers.sh, each in a prefix of its own), saving
# screenshots in build/windows-i686/screenshots/. It writes nothing outside
# build/; the README's screenshots are made by scripts/screenshots.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$(pwd)
started=$(date +%s)
# shellcheck source=../tests/app/x-session.sh
. tests/app/x-session.sh
# shellcheck source=../tests/app/wine-prefix.sh
. tests/app/wine-prefix.sh

scripts/deps.sh windows

work=$(mktemp -d)
cleanup() {
  set +e
  stop_wine
  stop_x_session
  rm -rf "$work"
}

# --- An X session of our own. ---------------------------------------------
X_SESSION_SCREEN=${X_SESSION_SCREEN:-1280x1024x24} start_x_session
trap cleanup EXIT
echo "X session on $DISPLAY"

# --- Build and test under wine. --------------------------------------------
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cmake --preset windows-i686
cmake --build --preset windows-i686
# Each test program runs in an X session and a wine prefix of its own: side
# by side, on every core.
ctest --preset windows-i686 -j "$(nproc)"

prefix="$work/install"
cmake --install build/windows-i686 --prefix "$prefix"
exe="$prefix/bin/optimization.exe"

# --- The executable: 32-bit, windowed, needing only Windows' own DLLs. ---
headers=$(i686-w64-mingw32-objdump -p "$exe")
grep -q 'file format pei-i386' <<<"$headers" || { echo "not a PE32 i386 file" >&2; exit 1; }
grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" || { echo "not a GUI program" >&2; exit 1; }
dlls=$(grep 'DLL Name:' <<<"$headers" | awk '{print $3}')
echo "optimization.exe: $(stat -c %s "$exe") bytes; imports: $(tr '\n' ' ' <<<"$dlls")"
foreign=$(grep -viE '^(kernel32|user32|gdi32|comctl32|msvcrt)\.dll$' <<<"$dlls" || true)
[ -z "$foreign" ] || { echo "needs DLLs a bare Windows lacks: $foreign" >&2; exit 1; }
# Installed without its symbol table.
if i686-w64-mingw32-nm "$exe" 2>&1 | grep -qv 'no symbols'; then
  echo "the installed optimization.exe is not stripped" >&2
  exit 1
fi
# It carries its form description, its icon, its manifest and its version.
resources=$(i686-w64-mingw32-windres -i "$exe" -O rc)
summary=$(grep -E '^/\* Type:|^ *Name:' <<<"$resources" | tr -d '\n')
for resource in 'rcdata *Name: "TFORM1"' 'group icon *Name: "MAINICON"' 'Type: 24 *Name: 1\.' 'version *Name: 1\.'; do
  grep -q "$resource" <<<"$summary" || { echo "no resource: $resource" >&2; exit 1; }
done
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/windows-i686/CMakeCache.txt)
# "Оптимизация", as windres writes it back.
description='L"\x041e\x043f\x0442\x0438\x043c\x0438\x0437\x0430\x0446\x0438\x044f"'
for value in "FileDescription\", $description" "ProductName\", $description" \
  "FileVersion\", \"$version\"" "ProductVersion\", \"$version\""; do
  grep -qF "VALUE \"$value" <<<"$resources" || { echo "the version resource lacks: $value" >&2; exit 1; }
done
grep -qE "^ *FILEVERSION ${version//./, }, 0$" <<<"$resources" ||
  { echo "the version resource's FILEVERSION is not $version" >&2; exit 1; }

# --- End to end: the installed program under wine. ------------------------
# Each run has an X session and a wine prefix of its own; the tests' server
# is ended first.
use_wine_prefix "$source_dir/build/windows-i686/wine-prefix"
stop_wine
unset WINEPREFIX
screenshots="$source_dir/build/windows-i686/screenshots"
mkdir -p "$screenshots"
LABEL_PROBE="$source_dir/build/windows-i686/probe/label_probe.exe" \
  tests/app/end-to-end.sh "$exe" "$screenshots/screenshot-windows.png"
# The desktops users have: a small screen, 144 dpi, start /max, the main
# window's density test at 120, 144 and 192 dpi.
DENSITY_TEST="$source_dir/build/windows-i686/tests/ui/ui_density_tests.exe" \
  tests/app/desktops.sh "$exe" "$screenshots/screenshot-windows-144.png"
# A window taller than a small screen, shrunk to it and scrolled.
SCREENSHOT_DIR="$screenshots" tests/app/window-managers.sh "$exe"
echo "Screenshots after one press: $screenshots"
echo "Windows build and tests took $(($(date +%s) - started)) s"
