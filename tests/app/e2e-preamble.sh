# shellcheck shell=bash
# Sourced first by every end-to-end script, after its `set -euo pipefail`:
# the X session's and wine's helpers, the window's title, the checks'
# tally and their summary, and a line naming any command that ends a run
# before its summary.
#
#   . "$(dirname "$0")/e2e-preamble.sh"
#   e2e_program "$1"         # PROGRAM, the installed executable
#   ...checks, each failing with `fail "what"`...
#   e2e_finish

e2e_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=x-session.sh
. "$e2e_here/x-session.sh"
# shellcheck source=wine-prefix.sh
. "$e2e_here/wine-prefix.sh"

e2e_name=$(basename "$0" .sh)
# shellcheck disable=SC2034 # for the scripts that source this
title='Оптимизация'
failures=0

# A command that fails outside a check ends the run: say which.
trap 'echo "$e2e_name: line $LINENO: \"$BASH_COMMAND\" failed" >&2' ERR

# fail WHAT: one failed check; the run goes on.
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# e2e_program PROGRAM: PROGRAM is the program to drive; sets `program`, and
# `under_wine` for the Windows build (a name ending in .exe).
# shellcheck disable=SC2034 # for the scripts that source this
e2e_program() {
  program=$1
  under_wine=false
  case $program in
  *.exe | *.EXE) under_wine=true ;;
  esac
  [ -f "$program" ] || {
    echo "$e2e_name: no program $program" >&2
    exit 2
  }
}

# e2e_finish: the summary, and the exit code, of the checks made.
e2e_finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$e2e_name: $failures check(s) failed" >&2
    exit 1
  fi
  echo "$e2e_name: all checks passed"
}
