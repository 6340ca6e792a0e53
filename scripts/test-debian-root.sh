#!/usr/bin/env bash
# Checks the C++ style with the other release's clang-format, and builds
# and runs the quick suite (preset release) and the end-to-end runs (ctest
# --preset e2e) in a new minimal root of the other Debian release
# (Debian 13 on a Debian 12 machine, 12 on a 13), its packages installed by
# scripts/deps.sh inside it, as on a new machine; the root is removed after.
#
# Usage: scripts/test-debian-root.sh [SUITE]   (bookworm, trixie; default:
# the release this machine is not)
# Needs root (through sudo when not run as root) and the Debian mirror of
# this machine's apt sources.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=debian-root.sh
. scripts/debian-root.sh
scripts/deps.sh roots

suite=${1:-$(other_suite)}
work=$(mktemp -d)
root=$work/$suite
cleanup() {
  remove_debian_root "$root"
  rm -rf "$work"
}
trap cleanup EXIT

make_debian_root "$suite" "$root"
copy_source_into "$root/root/optimization"
echo "== $suite: scripts/deps.sh build test"
in_debian_root "$root" bash -c 'cd /root/optimization && scripts/deps.sh build test' >"$work/deps.log" 2>&1 || {
  tail -30 "$work/deps.log" >&2
  echo "test-debian-root.sh: installing the packages in $suite failed (the log's end is above)" >&2
  exit 1
}
echo "$suite: $(in_debian_root "$root" dpkg-query -W -f='.\n' | wc -l) packages installed"
echo "== $suite: clang-format $(in_debian_root "$root" clang-format --version | grep -o '[0-9][0-9.]*' | head -n 1)"
in_debian_root "$root" bash -c 'cd /root/optimization &&
  find . -path ./build -prune -o \( -name "*.cpp" -o -name "*.h" \) -print0 |
  xargs -0 clang-format --dry-run --Werror'
echo "== $suite: cmake --workflow --preset release; ctest --preset e2e"
DEBIAN_ROOT_NETWORK=none in_debian_root "$root" bash -c \
  'cd /root/optimization && cmake --workflow --preset release && ctest --preset e2e'
echo "test-debian-root.sh: $suite passes"
