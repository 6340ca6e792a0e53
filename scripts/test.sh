#!/usr/bin/env bash
# Builds and runs every test:
#   - the Release suite (unit, layer and window tests, headless on Qt's
#     offscreen platform), then the same suite under AddressSanitizer and
#     UndefinedBehaviorSanitizer (LeakSanitizer included);
#   - the installed program end to end in Xvfb under openbox;
#   - a bounded fuzzing run of the form description reader;
#   - the 32-bit Windows program, cross-built, its tests and an end-to-end
#     run under wine;
#   - the start-up comparison with a minimal Qt window (figures, no verdict).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build test windows
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

cmake --workflow --preset release
cmake --workflow --preset asan

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install build/release --prefix "$prefix"
tests/app/end-to-end.sh "$prefix/bin/optimization"
tests/app/desktops.sh "$prefix/bin/optimization"

# About a minute of fuzzing in all, shared by the two fuzzers.
FUZZ_SECONDS="${FUZZ_SECONDS:-30}" scripts/fuzz.sh

scripts/test-windows.sh

scripts/startup-compare.sh
