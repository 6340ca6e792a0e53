#!/usr/bin/env bash
# A program of the Qt back end on Wayland (weston, headless) ends without
# Qt's teardown: what it wrote before it ended reaches a file and a pipe,
# and its exit code is its own.
#
# Usage: tests/app/wayland-way-out.sh PROGRAM
# PROGRAM writes "the window showed" once its window has shown, and ends
# with exit code 3.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=e2e-preamble.sh
. "$here/e2e-preamble.sh"

e2e_program "$1"
work=$(mktemp -d)
cleanup() {
  set +e
  stop_weston
  rm -rf "$work"
}
trap cleanup EXIT
start_weston "$work" headless || {
  echo "FAIL: weston did not start" >&2
  exit 1
}

run() {
  XDG_RUNTIME_DIR=$WESTON_RUNTIME WAYLAND_DISPLAY=$WESTON_SOCKET QT_QPA_PLATFORM=wayland \
    timeout 30 "$program" 2>>"$work/stderr" </dev/null
}

code=0
run >"$work/out" || code=$?
[ "$code" -eq 3 ] || fail "written to a file: exit code $code, expected 3"
grep -qx 'the window showed' "$work/out" ||
  fail "written to a file: \"the window showed\" is missing (the file holds: $(cat "$work/out"))"

code=0
piped=$(run | cat) || code=$?
[ "$code" -eq 3 ] || fail "written to a pipe: exit code $code, expected 3"
[ "$piped" = 'the window showed' ] ||
  fail "written to a pipe: \"the window showed\" is missing (the pipe carried: $piped)"

[ "$failures" -eq 0 ] || cat "$work/stderr" >&2
e2e_finish
