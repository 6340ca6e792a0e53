#!/usr/bin/env bash
# Builds and runs every test:
#   - the C++ sources as clang-format writes them (.clang-format);
#   - the Release suite (unit, layer and window tests, headless on Qt's
#     offscreen platform), then the same suite under AddressSanitizer and
#     UndefinedBehaviorSanitizer (LeakSanitizer included);
#   - the installed program end to end in Xvfb under openbox, and where
#     things go wrong around it: the X server or the Wayland compositor
#     ending under it, no display, no session bus (ctest -L e2e);
#   - a bounded fuzzing run of the form description reader;
#   - the 32-bit Windows program, cross-built, its tests and an end-to-end
#     run under wine;
#   - the packages: Debian's own and CPack's, lintian-clean, installed and
#     purged by piuparts on a minimal Debian 12, their metadata composed
#     into a software centre's catalogue; the Windows zip;
#   - the start-up comparison with two yardsticks, a minimal Qt window and
#     the program's window written directly in Qt: times, memory and
#     instructions (figures, no verdict).
# It runs the same whatever the caller's locale.
set -euo pipefail
cd "$(dirname "$0")/.."
# The window's title and the labels are Cyrillic: the X sessions and the
# tools that look for the window get a UTF-8 locale of their own.
if [ "$(locale charmap 2>/dev/null)" != "UTF-8" ]; then
  export LC_ALL=C.UTF-8
fi
scripts/deps.sh build test windows package
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

echo "== clang-format"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

cmake --workflow --preset release
cmake --workflow --preset asan

ctest --preset e2e
# The display going away under the program built with AddressSanitizer.
LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0" \
  tests/app/failures.sh build/asan/app/optimization x-connection-breaks wayland-connection-breaks

# About a minute of fuzzing in all, shared by the two fuzzers.
FUZZ_SECONDS="${FUZZ_SECONDS:-30}" scripts/fuzz.sh

scripts/test-windows.sh

scripts/test-package.sh

ctest --preset startup
