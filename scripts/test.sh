#!/usr/bin/env bash
# Builds and runs every test: the Release suite, the whole suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer, and the installed program
# end to end in an X session.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build test

cmake --workflow --preset release
cmake --workflow --preset asan

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install build/release --prefix "$prefix"
tests/app/end-to-end.sh "$prefix/bin/optimization"
