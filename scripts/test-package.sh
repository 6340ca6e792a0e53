#!/usr/bin/env bash
# Builds the packages and checks them as a Debian maintainer, a software
# centre and a Windows user would:
#   - Debian's own package (debian/) is built in a new minimal Debian 12
#     root from its Build-Depends alone (`apt-get build-dep ./`,
#     `dpkg-buildpackage -b -us -uc`, its tests run), as Debian's build
#     machines build it; lintian finds no error and no warning; it has its
#     library dependencies;
#   - the AppStream metadata and the desktop entry validate, and
#     `appstreamcli compose` makes a catalogue entry with the icons a
#     software centre shows;
#   - piuparts installs the package into the same minimal Debian 12, where
#     the program finds its libraries and starts (tests/package/piuparts/),
#     then removes and purges it and finds nothing left behind;
#   - the Windows zip (preset package-windows): a stripped optimization.exe
#     with its version resource and manifest, a readme Notepad reads, the
#     program's licence and its toolchain's notices.
# The minimal root is fetched from the mirror this machine's apt uses; it
# needs root (through sudo when not run as root).
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$(pwd)
# shellcheck source=debian-root.sh
. scripts/debian-root.sh
scripts/deps.sh windows package

fail() {
  echo "test-package.sh: $*" >&2
  exit 1
}

work=$(mktemp -d)
suite=bookworm
root=$work/$suite
cleanup() {
  remove_debian_root "$root"
  as_root rm -rf "$work"
}
trap cleanup EXIT

export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cmake --workflow --preset package-windows

version=$(dpkg-parsechangelog -S Version)
zip=build/package-windows/optimization-${version}-win32.zip
[ -f "$zip" ] || fail "no $zip"

# --- Debian's own package, from its Build-Depends alone. ----------------------
# The minimal root, kept as it is made for piuparts, then the build's.
make_debian_root "$suite" "$root"
base=$work/$suite.tar.gz
as_root tar -C "$root" -czf "$base" .
copy_source_into "$root/build/optimization"
echo "== $suite root: apt-get build-dep ./; dpkg-buildpackage -b -us -uc"
in_debian_root "$root" env DEB_BUILD_OPTIONS="parallel=$CMAKE_BUILD_PARALLEL_LEVEL" bash -c '
  cd /build/optimization &&
  DEBIAN_FRONTEND=noninteractive apt-get -q -y --no-install-recommends build-dep ./ &&
  timeout 1200 dpkg-buildpackage -b -us -uc' >"$work/dpkg-buildpackage.log" 2>&1 || {
  tail -40 "$work/dpkg-buildpackage.log" >&2
  fail "the package did not build in a minimal $suite root from its Build-Depends, or took longer than 1200 s (its log's end is above)"
}
echo "$suite root: $(grep -c '^Setting up ' "$work/dpkg-buildpackage.log") packages installed for the build"
grep -E '^[0-9]+% tests passed' "$work/dpkg-buildpackage.log" | sed "s/^/$suite root: /" || true
[ -f "$root/build/optimization_${version}_amd64.deb" ] ||
  fail "dpkg-buildpackage made no optimization_${version}_amd64.deb"
mkdir "$work/debs"
cp "$root"/build/*.deb "$root"/build/*.changes "$root"/build/*.buildinfo "$work/debs/"
remove_debian_root "$root"
debian_deb=$work/debs/optimization_${version}_amd64.deb

# lintian warns when run as root; that is not about the packages.
check_lintian() {
  echo "== lintian $(basename "$1")"
  local report
  report=$(lintian --pedantic --display-info "$1" 2>&1 | grep -v 'running with root privileges' || true)
  [ -z "$report" ] || echo "$report"
  if grep -q '^[EW]: ' <<<"$report"; then
    fail "lintian finds errors or warnings in $1"
  fi
}
check_lintian "$work/debs/optimization_${version}_amd64.changes"
dpkg-deb -f "$debian_deb" Depends | grep -q 'libqt6widgets6' || fail "$debian_deb does not depend on Qt's widgets"

# --- What the package tells the desktop. ------------------------------------
check_contents() {
  local deb=$1 contents=$2
  dpkg-deb -x "$deb" "$contents"
  local metainfo desktop launchable
  metainfo=$(find "$contents/usr/share/metainfo" -name '*.metainfo.xml')
  desktop=$(find "$contents/usr/share/applications" -name '*.desktop')
  [ -n "$metainfo" ] || fail "$deb holds no AppStream metadata"
  [ -n "$desktop" ] || fail "$deb holds no desktop entry"
  # The id names the desktop entry the metadata launches.
  launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
  [ "$launchable" = "$(basename "$desktop")" ] ||
    fail "the metadata launches '$launchable', $deb has $(basename "$desktop")"
  grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "$metainfo names no MIT licence"
  # The screenshot's address is where a software centre will fetch it; it
  # is not looked up from here.
  appstreamcli validate --no-net --pedantic "$metainfo" >/dev/null ||
    { appstreamcli validate --no-net --pedantic "$metainfo" >&2; fail "$metainfo does not validate"; }
  desktop-file-validate "$desktop" || fail "$desktop does not validate"
  for size in 16 24 32 48 64 128 256; do
    [ -f "$contents/usr/share/icons/hicolor/${size}x${size}/apps/optimization.png" ] ||
      fail "$deb has no ${size}x${size} icon"
  done
  [ -f "$contents/usr/share/icons/hicolor/scalable/apps/optimization.svg" ] || fail "$deb has no scalable icon"
  grep -q '^License: Expat' "$contents/usr/share/doc/optimization/copyright" ||
    fail "$deb's copyright file grants no licence"
  zcat "$contents/usr/share/man/man1/optimization.1.gz" | grep -q "^\.TH OPTIMIZATION 1 .*\"optimization $version\"" ||
    fail "$deb's manual page is not of version $version"
  zcat "$contents/usr/share/doc/optimization/changelog.gz" | head -n 1 | grep -q "^optimization ($version)" ||
    fail "$deb's changelog does not start with version $version"

  # The catalogue entry a software centre reads, with its cached icons.
  local catalogue=$contents.catalogue
  appstreamcli compose --no-color --origin=optimization --result-root="$catalogue" \
    --hints-dir="$catalogue/hints" "$contents" >"$catalogue.log" 2>&1 ||
    { cat "$catalogue.log" >&2; fail "appstreamcli compose rejects $deb"; }
  # Its report: every tag with its severity, then the hints of this unit.
  # Warnings and errors fail, but for the one expected: the screenshot, not
  # yet published, could not be fetched. Infos are shown (AppStream 1.0,
  # Debian 13's, finds developer_name, which 0.16's software centres read,
  # deprecated).
  local hints
  hints=$(awk '/^- Tag: /{tag = $3} /^  Severity: /{severity[tag] = $2}
    /^- Unit: /{unit = 1} unit && /^ *- tag: /{print $3 " (" severity[$3] ")"}' \
    "$catalogue/hints/optimization.hints.yaml")
  ! grep -q . <<<"$hints" || echo "appstreamcli compose: $(tr '\n' ' ' <<<"$hints")"
  if grep -v '^screenshot-download-error ' <<<"$hints" | grep -q '(\(warning\|error\))$'; then
    fail "appstreamcli compose warns about $deb"
  fi
  local icons
  icons=$(zcat "$catalogue"/usr/share/swcatalog/xml/optimization.xml.gz | grep -c '<icon type="cached"' || true)
  [ "$icons" -ge 2 ] || fail "appstreamcli compose cached $icons icons for $deb"
  echo "$deb: metadata, desktop entry, icons, licence, manual page; catalogue entry with $icons icons"
}
check_contents "$debian_deb" "$work/debian-contents"

# --- Installed on the minimal Debian 12, removed and purged. -----------------
run_piuparts() {
  local deb=$1 mirror
  mirror=$(debian_mirror)
  echo "== piuparts $deb ($suite from $mirror)"
  if ! as_root timeout 900 piuparts --distribution="$suite" --mirror="$mirror" --basetgz="$base" \
    --no-upgrade-test --scriptsdir="$source_dir/tests/package/piuparts" --tmpdir="$work" \
    "$deb" >"$work/piuparts.log" 2>&1; then
    grep -E '^[0-9:]+ (ERROR|FAIL)|post_install_starts' "$work/piuparts.log" >&2 || tail -40 "$work/piuparts.log" >&2
    fail "piuparts failed on $deb, or took longer than 900 s"
  fi
  grep 'post_install_starts:' "$work/piuparts.log" | sed 's/^.*post_install_starts: /  /' || true
  tail -n 1 "$work/piuparts.log"
}
run_piuparts "$debian_deb"

# --- The Windows zip. -------------------------------------------------------
mkdir "$work/zip"
(cd "$work/zip" && cmake -E tar xf "$source_dir/$zip")
folder=$work/zip/optimization-${version}-win32
for file in optimization.exe README.txt LICENSE.txt licenses/mingw-w64.txt licenses/gcc-runtime.txt; do
  [ -s "$folder/$file" ] || fail "$zip lacks $file"
done
exe=$folder/optimization.exe
if i686-w64-mingw32-nm "$exe" 2>&1 | grep -qv 'no symbols'; then
  fail "the zip's optimization.exe is not stripped"
fi
resources=$(i686-w64-mingw32-windres -i "$exe" -O rc)
for value in "\"FileVersion\", \"$version\"" '"CompanyName", "' '"LegalCopyright", "Copyright (c) '; do
  grep -qF "VALUE $value" <<<"$resources" || fail "the zip's optimization.exe has no version value $value"
done
# One language for every resource, the one the version resource names.
languages=$(grep '^LANGUAGE ' <<<"$resources" | sort -u)
[ "$languages" = "LANGUAGE 25, 1" ] || fail "the exe's resources are tagged '$(tr '\n' ' ' <<<"$languages")', not Russian alone"
grep -q 'BLOCK "041904b0"\|BLOCK "041904B0"' <<<"$resources" || fail "the version strings are not in block 041904B0"
grep -q 'VALUE "Translation", 0x419, 1200\|VALUE "Translation", 1049, 1200' <<<"$resources" ||
  fail "the version resource does not name its language 0x419 with Unicode"
grep -aq 'requestedExecutionLevel level="asInvoker"' "$exe" || fail "the exe's manifest asks for no execution level"
# Notepad reads the readme as UTF-8 by its byte order mark; lines end in CRLF.
[ "$(head -c 3 "$folder/README.txt" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "README.txt has no UTF-8 byte order mark"
for text in README.txt LICENSE.txt licenses/mingw-w64.txt licenses/gcc-runtime.txt; do
  if tr -d '\r' <"$folder/$text" | cmp -s - "$folder/$text" || grep -q $'[^\r]$' "$folder/$text"; then
    fail "$text in the zip has lines that do not end in CRLF"
  fi
done
grep -q 'winpthreads' "$folder/licenses/mingw-w64.txt" || fail "the zip's notices leave out winpthreads"
grep -q 'GCC RUNTIME LIBRARY EXCEPTION' "$folder/licenses/gcc-runtime.txt" ||
  fail "the zip's notices leave out the GCC Runtime Library Exception"
echo "$zip: optimization.exe $(stat -c %s "$exe") bytes, stripped, version $version; readme, licence and notices"
echo "test-package.sh: the packages pass"
