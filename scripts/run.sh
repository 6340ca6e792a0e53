#!/usr/bin/env bash
# Builds the program alone (no tests, no benchmarks) in Release, on every
# processor, and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
# Qt's tools (Debian 13's) warn at length where the shell has no UTF-8
# locale; the program's captions are Cyrillic.
if [ "$(locale charmap 2>/dev/null)" != "UTF-8" ]; then
  export LC_ALL=C.UTF-8
fi
scripts/deps.sh build
cmake --preset release
cmake --build --preset release --target optimization --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
exec build/release/app/optimization
