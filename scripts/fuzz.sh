#!/usr/bin/env bash
# Builds the libFuzzer targets (preset 'fuzz': clang with AddressSanitizer
# and UndefinedBehaviorSanitizer) and fuzzes the form description reader for
# a bounded time. Fails on any finding: a crash, a sanitizer report, a hang
# past the timeout, or a broken promise of the reader.
#
# Usage: scripts/fuzz.sh [FUZZER...]
#   FUZZER: form_description_fuzzer (the reader alone) and/or
#           form_binding_fuzzer (the reader and the binding to a form, on
#           Qt's offscreen platform). Default: both.
# Environment: FUZZ_SECONDS (default 60) is each fuzzer's running time.
#
# The checked-in corpus (fuzz/corpus) is only read: each run fuzzes a copy
# in a temporary directory. Inputs that found something are kept in
# build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
fuzzers=("$@")
if [ ${#fuzzers[@]} -eq 0 ]; then
  fuzzers=(form_description_fuzzer form_binding_fuzzer)
fi

scripts/deps.sh build test
cmake --preset fuzz
cmake --build --preset fuzz --parallel "$(nproc)"

findings=build/fuzz/findings
mkdir -p "$findings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export QT_QPA_PLATFORM=offscreen
# A finding must end the run with a report, never be passed over.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0

failed=()
for fuzzer in "${fuzzers[@]}"; do
  binary=build/fuzz/fuzz/$fuzzer
  if [ ! -x "$binary" ]; then
    echo "fuzz.sh: no fuzzer $fuzzer (known: form_description_fuzzer, form_binding_fuzzer)" >&2
    exit 2
  fi
  corpus=$work/$fuzzer/corpus
  mkdir -p "$corpus" "$work/$fuzzer/artifacts"
  cp fuzz/corpus/* "$corpus"/
  cp ui/Unit1.form "$corpus"/program-unit1.form
  log=$work/$fuzzer/log

  echo "== $fuzzer: ${seconds} s"
  status=0
  # The program's description is under 2 KiB; 4 KiB leaves room to grow it
  # and keeps each input quick to read.
  # libFuzzer stops itself after its time; the outer bound catches a run
  # that does not.
  bound=$((seconds + 120))
  timeout "$bound" "$binary" "$corpus" \
    -dict=fuzz/form_description.dict \
    -max_total_time="$seconds" -max_len=4096 -timeout=5 \
    -print_final_stats=1 \
    -artifact_prefix="$work/$fuzzer/artifacts/" >"$log" 2>&1 || status=$?
  if [ "$status" -eq 124 ]; then
    echo "== $fuzzer: did not stop within $bound s" | tee -a "$log" >&2
  fi

  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  artifacts=$(find "$work/$fuzzer/artifacts" -type f | wc -l)
  if [ "$status" -ne 0 ] || [ "$artifacts" -ne 0 ] || [ -z "$executions" ]; then
    echo "== $fuzzer: FINDING (exit status $status)"
    grep -E -A40 '==== finding|ERROR: |runtime error|SUMMARY|Test unit written' "$log" | head -80 || tail -40 "$log"
    mkdir -p "$findings/$fuzzer"
    cp "$work/$fuzzer/artifacts/"* "$findings/$fuzzer/" 2>/dev/null || true
    cp "$log" "$findings/$fuzzer/log"
    echo "== $fuzzer: the inputs and the log are in $findings/$fuzzer/"
    failed+=("$fuzzer")
  else
    echo "== $fuzzer: no finding; executions: $executions" \
      "(corpus grew to $(find "$corpus" -type f | wc -l) inputs)"
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz.sh: findings in ${failed[*]}" >&2
  exit 1
fi
echo "fuzz.sh: no findings"
