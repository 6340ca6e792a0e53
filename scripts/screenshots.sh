#!/usr/bin/env bash
# Makes the README's screenshots, on purpose (the tests write only under
# build/): the window after one press at 96 and at 144 dpi, of the Linux
# build (docs/screenshot.png, docs/screenshot-144.png) and of the Windows
# build under wine (docs/screenshot-windows.png, docs/screenshot-windows-144.png),
# each taken by the end-to-end runs that check them.
#
# Usage: scripts/screenshots.sh [linux|windows]...  (both when none is given)
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$(pwd)
builds=("$@")
[ ${#builds[@]} -gt 0 ] || builds=(linux windows)
if [ "$(locale charmap 2>/dev/null)" != "UTF-8" ]; then
  export LC_ALL=C.UTF-8
fi
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for build in "${builds[@]}"; do
  case $build in
  linux)
    scripts/deps.sh build test
    cmake --preset release
    cmake --build --preset release --target optimization
    cmake --install build/release --prefix "$work/linux" >/dev/null
    tests/app/end-to-end.sh "$work/linux/bin/optimization" docs/screenshot.png
    tests/app/desktops.sh "$work/linux/bin/optimization" docs/screenshot-144.png
    ;;
  windows)
    scripts/deps.sh windows
    cmake --preset windows-i686
    cmake --build --preset windows-i686 --target optimization label_probe density_hook
    cmake --install build/windows-i686 --prefix "$work/windows" >/dev/null
    LABEL_PROBE="$source_dir/build/windows-i686/probe/label_probe.exe" \
      tests/app/end-to-end.sh "$work/windows/bin/optimization.exe" docs/screenshot-windows.png
    tests/app/desktops.sh "$work/windows/bin/optimization.exe" docs/screenshot-windows-144.png
    ;;
  *)
    echo "usage: scripts/screenshots.sh [linux|windows]..." >&2
    exit 2
    ;;
  esac
done
echo "screenshots written: $(git status --short docs/ | tr '\n' ' ')"
