#!/usr/bin/env bash
# Runs a Windows program under wine in the wine prefix of a build tree, made
# the first time it is needed: the build's emulator, through which CTest
# lists the Windows build's tests (tests/app/wine-group.sh runs them), so
# that they never depend on the caller's own ~/.wine and its fonts.
#
# Usage: tests/app/wine-run.sh PREFIX PROGRAM [ARGUMENT...]
# A program that opens windows needs the caller's display (DISPLAY).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=wine-prefix.sh
. "$here/wine-prefix.sh"
prefix=$1
shift

made_wine_prefix "$prefix" || exit 1

start_wine_services 30 >/dev/null 2>&1 </dev/null || {
  echo "wine-run.sh: wine's services did not start in $prefix" >&2
  exit 1
}
exec wine "$@"
