#!/usr/bin/env bash
# Installs a build tree into a prefix of its own and runs an end-to-end
# script on the installed program; the prefix is removed afterwards.
#
# Usage: tests/app/run-installed.sh BUILD_DIR PROGRAM SCRIPT [ARGUMENT...]
# PROGRAM is the program's path inside the prefix (bin/optimization); the
# script is called as SCRIPT PREFIX/PROGRAM ARGUMENT...
set -euo pipefail
build=$1 program=$2 script=$3
shift 3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
timeout 120 cmake --install "$build" --prefix "$prefix" >/dev/null ||
  { echo "run-installed.sh: installing $build did not finish" >&2; exit 1; }
"$script" "$prefix/$program" "$@"
