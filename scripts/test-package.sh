#!/usr/bin/env bash
# Builds both packages and checks them as a user's system would:
#   - the Debian package (preset package): lintian finds no error, the
#     AppStream metadata and the desktop entry validate, and, installed with
#     apt-get into a minimal Debian 12 root (debootstrap --variant=minbase),
#     the program and Qt's X platform plugin find every library and the
#     program starts;
#   - the Windows zip (preset package-windows): a stripped optimization.exe
#     with its version resource, and the readme.
# The minimal root is fetched from the mirror this machine's apt uses.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build windows package

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

work=$(mktemp -d)
root=$work/root
cleanup() {
  set +e
  # Never remove a root that still has something mounted in it.
  if mountpoint -q "$root/proc" 2>/dev/null; then as_root umount "$root/proc"; fi
  if mountpoint -q "$root/proc" 2>/dev/null; then
    echo "test-package.sh: $root/proc is still mounted; $work is left in place" >&2
    return
  fi
  as_root rm -rf "$work"
}
trap cleanup EXIT

export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cmake --workflow --preset package
cmake --workflow --preset package-windows

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/package/CMakeCache.txt)
deb=build/package/optimization_${version}_amd64.deb
zip=build/package-windows/optimization-${version}-win32.zip
for file in "$deb" "$zip"; do
  [ -f "$file" ] || { echo "test-package.sh: no $file" >&2; exit 1; }
  echo "$file: $(stat -c %s "$file") bytes"
done

# --- The Debian package on its own. ------------------------------------------
dpkg-deb -I "$deb"
echo "== lintian"
# lintian warns when run as root; that is not about the package.
lintian --fail-on error --pedantic "$deb" 2>&1 | grep -v 'running with root privileges' || true
lintian --fail-on error "$deb" >/dev/null 2>&1 || { echo "lintian found errors in $deb" >&2; exit 1; }

dpkg-deb -x "$deb" "$work/contents"
metainfo=$(find "$work/contents/usr/share/metainfo" -name '*.metainfo.xml')
desktop=$(find "$work/contents/usr/share/applications" -name '*.desktop')
[ -n "$metainfo" ] || { echo "the package holds no AppStream metadata" >&2; exit 1; }
[ -n "$desktop" ] || { echo "the package holds no desktop entry" >&2; exit 1; }
# The id names the desktop entry the metadata launches.
launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
[ "$launchable" = "$(basename "$desktop")" ] ||
  { echo "the metadata launches '$launchable', the package has $(basename "$desktop")" >&2; exit 1; }
echo "== appstreamcli validate $(basename "$metainfo")"
# The screenshot's address is where a software centre will fetch it; it is
# not looked up from here.
appstreamcli validate --no-net --pedantic "$metainfo"
echo "== desktop-file-validate $(basename "$desktop")"
desktop-file-validate "$desktop"

# --- Installed on a minimal Debian 12. -----------------------------------------
mirror=$(
  {
    sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/*.sources 2>/dev/null | tr ' ' '\n'
    sed -n 's/^deb \(\[[^]]*\] \)\{0,1\}\([^ ]*\) bookworm .*/\2/p' /etc/apt/sources.list 2>/dev/null
  } | grep -v -- '-security' | grep '/debian/\{0,1\}$' | head -n 1 || true
)
[ -n "$mirror" ] || { echo "test-package.sh: no Debian mirror in this machine's apt sources" >&2; exit 1; }
echo "== debootstrap --variant=minbase bookworm from $mirror"
if ! as_root timeout 900 debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1; then
  tail -30 "$work/debootstrap.log" >&2
  echo "test-package.sh: debootstrap did not make a minimal root within 900 s" >&2
  exit 1
fi
as_root cp /etc/resolv.conf "$root/etc/resolv.conf"
as_root cp "$deb" "$root/tmp/"
as_root mount -t proc proc "$root/proc"
in_root() { as_root chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8 "$@"; }
echo "== apt-get install ./$(basename "$deb") in the minimal root"
in_root timeout 300 apt-get update -q >"$work/apt.log" 2>&1 ||
  { tail -20 "$work/apt.log" >&2; echo "apt-get update in the minimal root failed" >&2; exit 1; }
in_root env DEBIAN_FRONTEND=noninteractive timeout 900 \
  apt-get install -y -q --no-install-recommends "/tmp/$(basename "$deb")" >>"$work/apt.log" 2>&1 ||
  { tail -30 "$work/apt.log" >&2; echo "apt-get could not install $(basename "$deb") in the minimal root" >&2; exit 1; }

missing=0
plugin=$(in_root sh -c 'ls /usr/lib/*/qt6/plugins/platforms/libqxcb.so' 2>/dev/null || true)
[ -n "$plugin" ] || { echo "the minimal root has no Qt X platform plugin" >&2; missing=1; }
for binary in /usr/bin/optimization $plugin; do
  libraries=$(in_root ldd "$binary")
  if grep -q 'not found' <<<"$libraries"; then
    echo "$binary lacks libraries in the minimal root:" >&2
    grep 'not found' <<<"$libraries" >&2
    missing=1
  else
    echo "$binary: all $(grep -c '=>' <<<"$libraries") libraries found"
  fi
done
[ "$missing" -eq 0 ] || exit 1

# The program starts there and keeps running until it is ended: its window
# is on Qt's offscreen platform, as the minimal root has no display.
status=0
in_root env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=/tmp \
  timeout 5 /usr/bin/optimization >"$work/run.log" 2>&1 || status=$?
if [ "$status" -ne 124 ]; then
  cat "$work/run.log" >&2
  echo "the installed program ended with status $status in the minimal root, instead of running" >&2
  exit 1
fi
echo "the installed program runs in the minimal root"
desktop-file-validate "$root/usr/share/applications/$(basename "$desktop")"

# --- The Windows zip. -------------------------------------------------------
mkdir "$work/zip"
(cd "$work/zip" && cmake -E tar xf "$OLDPWD/$zip")
folder=$work/zip/optimization-${version}-win32
for file in optimization.exe README.txt; do
  [ -f "$folder/$file" ] || { echo "$zip lacks $file" >&2; exit 1; }
done
if i686-w64-mingw32-nm "$folder/optimization.exe" 2>&1 | grep -qv 'no symbols'; then
  echo "the zip's optimization.exe is not stripped" >&2
  exit 1
fi
i686-w64-mingw32-windres -i "$folder/optimization.exe" -O rc | grep -q "VALUE \"FileVersion\", \"$version\"" ||
  { echo "the zip's optimization.exe has no version resource of $version" >&2; exit 1; }
echo "$zip: optimization.exe $(stat -c %s "$folder/optimization.exe") bytes, stripped, version $version"
echo "test-package.sh: both packages pass"
