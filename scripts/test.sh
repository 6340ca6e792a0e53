#!/usr/bin/env bash
# Builds and runs every test: the Release suite, then the whole suite again
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build test
cmake --workflow --preset release
cmake --workflow --preset asan
