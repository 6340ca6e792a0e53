#!/usr/bin/env bash
# Reports one test's result as tests/app/wine-group.sh filed it: passes if
# it passed, ends with 77 if it was skipped, fails with its messages if it
# failed or never ran.
#
# Usage: tests/app/wine-result.sh GROUP SUITE.TEST
set -uo pipefail
group=$1 name=$2
file="$group/results/${name//\//%}"
if [ ! -e "$file" ]; then
  echo "$name did not run: its program ended before it or left it out; its output:" >&2
  tail -n 30 "$group/output.log" >&2 2>/dev/null
  exit 1
fi
read -r verdict <"$file"
tail -n +2 "$file"
case $verdict in
  passed) exit 0 ;;
  skipped) exit 77 ;;
  *) exit 1 ;;
esac
