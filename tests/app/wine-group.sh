#!/usr/bin/env bash
# Runs one Windows test program under wine, all its tests in one process,
# in an X session (Xvfb under openbox) and a wine prefix of its own, and
# files each test's result for tests/app/wine-result.sh to report by name.
# Programs run side by side, each on its own display with its own wine
# server: no two take each other's focus or colours.
#
# Usage: tests/app/wine-group.sh TEMPLATE GROUP DPI SCREEN PROGRAM [ARGUMENT...]
# TEMPLATE: the build tree's prefix, made once and copied (its files linked,
# its registry copied) into GROUP/prefix; there LogPixels is DPI. SCREEN is
# the X screen's size and depth. Each test's result goes to GROUP/results/,
# one file a test named SUITE.TEST ('/' as '%'), its first line "passed",
# "failed" or "skipped", the failures' messages after it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x-session.sh
. "$here/x-session.sh"
# shellcheck source=wine-prefix.sh
. "$here/wine-prefix.sh"
template=$1 group=$2 dpi=$3 screen=$4
shift 4
results="$group/results"
rm -rf "$results"
mkdir -p "$results"

made_wine_prefix "$template" || exit 1
prefix="$group/prefix"
if [ ! "$prefix/.made" -nt "$template/.made" ]; then
  rm -rf "$prefix"
  mkdir -p "$prefix"
  # The programs write nothing into the prefix's files; wine's server
  # writes the registry anew, so that is copied. So is the stamp that says
  # the prefix is up to date with this wine: without it, wine's first start
  # here updates the prefix, rewriting its DLLs in place, through the links
  # in every prefix at once, and a program that starts meanwhile elsewhere
  # finds one empty and dies with STATUS_DLL_NOT_FOUND (0xC0000135).
  cp -al "$template/drive_c" "$prefix/"
  cp -a "$template/dosdevices" "$template/.update-timestamp" "$template"/*.reg "$prefix/"
  use_wine_prefix "$prefix"
  set_wine_registry 'HKCU\Control Panel\Desktop' LogPixels REG_DWORD "$dpi" || exit 1
  touch "$prefix/.made"
fi
use_wine_prefix "$prefix"

cleanup() {
  set +e
  stop_wine
  stop_x_session
}
X_SESSION_SCREEN=$screen start_x_session || exit 1
trap cleanup EXIT
start_wine_services >/dev/null 2>&1 </dev/null || {
  echo "wine's services did not start in $prefix" >&2
  exit 1
}

xml="$group/results.xml"
rm -f "$xml"
status=0
# The program's path and the report's in wine's drive Z:, the root.
timeout 300 wine "$@" "--gtest_output=xml:Z:$xml" 2>&1 </dev/null | tee "$group/output.log" ||
  status=${PIPESTATUS[0]}
if [ ! -s "$xml" ]; then
  echo "$1 on $DISPLAY ended (status $status) before it wrote its results" >&2
  exit 1
fi

# One file a test case: GoogleTest writes each <testcase> tag on a line.
awk -v results="$results" '
  function attribute(line, key,   start, rest) {
    start = index(line, " " key "=\"")
    if (start == 0) return ""
    rest = substr(line, start + length(key) + 3)
    return substr(rest, 1, index(rest, "\"") - 1)
  }
  function finish() {
    if (file == "") return
    print verdict > file
    if (messages != "") print messages > file
    close(file)
    file = ""
  }
  /<testcase / {
    finish()
    name = attribute($0, "classname") "." attribute($0, "name")
    gsub("/", "%", name)
    file = results "/" name
    verdict = attribute($0, "result") == "skipped" ? "skipped" : "passed"
    messages = ""
    if ($0 ~ /\/>[ \t]*$/) finish()
    next
  }
  file != "" && /<failure / { verdict = "failed" }
  file != "" && /<\/testcase>/ { finish(); next }
  file != "" {
    line = $0
    sub(/.*<!\[CDATA\[/, "", line)
    sub(/\]\]>.*/, "", line)
    gsub(/&quot;/, "\"", line); gsub(/&lt;/, "<", line); gsub(/&gt;/, ">", line); gsub(/&amp;/, "\\&", line)
    messages = messages line "\n"
  }
  END { finish() }
' "$xml"
echo "$(find "$results" -type f | wc -l) tests of $1 ran at $dpi dpi on $DISPLAY (status $status)"
