#!/usr/bin/env bash
# Builds the program alone (no tests, no benchmarks) in Release, on every
# processor, and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
cmake --preset release
cmake --build --preset release --target optimization --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
exec build/release/app/optimization
