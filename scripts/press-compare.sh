#!/usr/bin/env bash
# Times a press of the window's button with short and with long captions,
# each in a process of its own, in turns: BM_Press/1 and BM_Press/N of
# bench/PressBenchmark.cpp (Qt's offscreen platform). A process of its own
# for each keeps what one case leaves in the caches and the heap from the
# other; taking them in turns lets a change in the machine's load meet both
# alike.
#
# Usage: scripts/press-compare.sh [N]    (N: earlier presses, default 10000)
#
# Environment: PRESS_ROUNDS (default 5) rounds of one process each;
# PRESS_REPETITIONS (default 9) repetitions within a process, of which the
# median counts.
#
# Prints each case's median over the rounds, in real and in processor time,
# the ratio of the medians and the median of the rounds' own ratios. No
# verdict: it fails only when a run cannot be measured.
set -euo pipefail
cd "$(dirname "$0")/.."

long=${1:-10000}
case $long in
  '' | *[!0-9]*)
    echo "usage: scripts/press-compare.sh [N]" >&2
    exit 2
    ;;
esac
rounds=${PRESS_ROUNDS:-5}
repetitions=${PRESS_REPETITIONS:-9}

scripts/deps.sh build
cmake --preset release >/dev/null
cmake --build --preset release --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" \
  --target press_benchmark >/dev/null
benchmark=build/release/bench/press_benchmark

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run N: one process; appends "real-ms cpu-ms" (the repetitions' medians).
run() {
  local line
  line=$(QT_QPA_PLATFORM=offscreen "$benchmark" --benchmark_filter="^BM_Press/$1\$" \
    --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
    --benchmark_format=csv 2>"$work/err" | grep '_median"' || true)
  if [ -z "$line" ]; then
    cat "$work/err" >&2
    echo "press-compare.sh: BM_Press/$1 could not be measured" >&2
    exit 1
  fi
  # CSV: name,iterations,real_time,cpu_time,time_unit,...
  echo "$line" | awk -F, '{ print $3, $4 }' >>"$work/$1"
}

: >"$work/1"
: >"$work/$long"
for round in $(seq "$rounds"); do
  # Each case goes first equally often.
  if [ $((round % 2)) -eq 1 ]; then run 1; run "$long"; else run "$long"; run 1; fi
done

median() {
  sort -g | awk '{ v[NR] = $1 } END { printf "%.3f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
echo "A press, $rounds processes a case in turns, median of $repetitions repetitions each (load: $(cut -d' ' -f1-3 /proc/loadavg)):"
for n in 1 "$long"; do
  printf '  BM_Press/%-8s %8s ms real  %8s ms processor\n' "$n" \
    "$(cut -d' ' -f1 "$work/$n" | median)" "$(cut -d' ' -f2 "$work/$n" | median)"
done
short_real=$(cut -d' ' -f1 "$work/1" | median)
long_real=$(cut -d' ' -f1 "$work/$long" | median)
echo "  BM_Press/$long / BM_Press/1, real time: ratio of the medians" \
  "$(awk -v a="$long_real" -v b="$short_real" 'BEGIN { printf "%.3f", a / b }'), median of the rounds' ratios" \
  "$(paste -d' ' "$work/1" "$work/$long" | awk '{ print $3 / $1 }' | median)"
