#!/usr/bin/env bash
# Builds and runs every test, in stages (the README lists them). Each stage
# prints its name, time and result; a summary at the end says what ran, how
# long it took and what failed. A failed stage does not stop the ones after
# it; the script fails if any did.
# It runs the same whatever the caller's locale.
set -euo pipefail
cd "$(dirname "$0")/.."
# The window's title and the labels are Cyrillic: the X sessions and the
# tools that look for the window get a UTF-8 locale of their own.
if [ "$(locale charmap 2>/dev/null)" != "UTF-8" ]; then
  export LC_ALL=C.UTF-8
fi
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

names=() times=() results=()
minutes() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }

# stage NAME COMMAND...: runs COMMAND as a stage of its own.
stage() {
  local name=$1 number=$((${#names[@]} + 1)) started status=0
  shift
  echo
  echo "=== stage $number: $name"
  started=$SECONDS
  # In the background, so that COMMAND keeps `set -e` (a command run as a
  # condition would lose it).
  "$@" &
  wait $! || status=$?
  names+=("$name")
  times+=($((SECONDS - started)))
  if [ "$status" -eq 0 ]; then results+=(passed); else results+=("FAILED (exit $status)"); fi
  echo "=== stage $number: $name: ${results[-1]} in $(minutes "${times[-1]}")"
}

clang_format_check() {
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
}
# The display going away under the program built with AddressSanitizer.
failures_under_asan() {
  LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0" \
    tests/app/failures.sh build/asan/app/optimization x-connection-breaks wayland-connection-breaks
}
# About a minute of fuzzing in all, shared by the two fuzzers.
fuzzing() { FUZZ_SECONDS="${FUZZ_SECONDS:-30}" scripts/fuzz.sh; }

stage "packages this machine lacks (scripts/deps.sh)" scripts/deps.sh build test windows package roots
stage "C++ style (clang-format)" clang_format_check
stage "Release suite (cmake --workflow --preset release)" cmake --workflow --preset release
stage "sanitizer suite (cmake --workflow --preset asan)" cmake --workflow --preset asan
stage "end to end (ctest --preset e2e)" ctest --preset e2e
stage "end to end under AddressSanitizer (failures.sh)" failures_under_asan
stage "fuzzing (scripts/fuzz.sh)" fuzzing
stage "Windows build under wine (scripts/test-windows.sh)" scripts/test-windows.sh
stage "packages (scripts/test-package.sh)" scripts/test-package.sh
stage "Debian $(. scripts/debian-root.sh && other_suite) root (scripts/test-debian-root.sh)" scripts/test-debian-root.sh
stage "start-up comparison (ctest --preset startup)" ctest --preset startup

echo
echo "=== summary"
failed=0 total=0
for i in "${!names[@]}"; do
  printf '%-62s %6s  %s\n' "${names[$i]}" "$(minutes "${times[$i]}")" "${results[$i]}"
  total=$((total + times[i]))
  [ "${results[$i]}" = passed ] || failed=$((failed + 1))
done
printf '%-62s %6s\n' "all $((${#names[@]})) stages on $CMAKE_BUILD_PARALLEL_LEVEL cores" "$(minutes "$total")"
echo "stages: $((${#names[@]} - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
