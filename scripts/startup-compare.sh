#!/usr/bin/env bash
# Compares the program's start-up with that of a minimal Qt 6 Widgets window
# (bench/startup): (a) the time from exec until the window is mapped, over
# repeated runs with hyperfine, and (b) the peak resident memory of a run that
# maps the window and is then closed, with /usr/bin/time. Both programs run
# in the same Xvfb + openbox session of this script's own, one at a time.
#
# Usage: scripts/startup-compare.sh
# Environment: STARTUP_RUNS (default 40) timed runs per program, taken in
# STARTUP_ROUNDS (default 4) alternating rounds, and STARTUP_MEMORY_RUNS
# (default 5) memory runs per program. The hyperfine results are kept in
# build/release/startup-compare/.
#
# It prints the figures and the ratios program / minimal window; the goal is
# a time within 1.15x and a memory within 1.1x. Missing the goal is reported,
# not failed: only a run that cannot be measured (a window that never maps,
# a program that does not end with status 0 when closed) fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

runs=${STARTUP_RUNS:-40}
rounds=${STARTUP_ROUNDS:-4}
memory_runs=${STARTUP_MEMORY_RUNS:-5}
runs_per_round=$(((runs + rounds - 1) / rounds))
runs=$((runs_per_round * rounds))

scripts/deps.sh build test
cmake --preset release
cmake --build --preset release --parallel "$(nproc)" --target optimization minimal_qt_window

program=$repo/build/release/app/optimization
program_title='Оптимизация'
minimal=$repo/build/release/bench/startup/minimal_qt_window
minimal_title='Minimal Qt window'
results=$repo/build/release/startup-compare
mkdir -p "$results"

work=$(mktemp -d)
xvfb_pid=
wm_pid=
cleanup() {
  # Only what this script started, by its process id.
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display number nobody holds.
display=
for number in $(seq 90 199); do
  if [ ! -e "/tmp/.X$number-lock" ] && [ ! -e "/tmp/.X11-unix/X$number" ]; then
    display=:$number
    break
  fi
done
[ -n "$display" ] || { echo "startup-compare.sh: no free display number" >&2; exit 1; }

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || { cat "$work/xvfb.log" >&2; echo "startup-compare.sh: Xvfb did not start" >&2; exit 1; }

openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
  { echo "startup-compare.sh: openbox did not start" >&2; exit 1; }

# The same environment for both programs: the X display, nothing else of
# Qt's, and a runtime directory of their own.
unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_FONT_DPI QT_STYLE_OVERRIDE
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# start-until-mapped PROGRAM TITLE: starts PROGRAM and returns once a window
# of that exact title is mapped (viewable), leaving it running. xdotool's own
# --sync waits in steps of half a second, too coarse for a start-up; this
# asks every millisecond or so instead.
cat >"$work/start-until-mapped" <<'EOF'
#!/usr/bin/env bash
set -u
"$1" >/dev/null 2>&1 </dev/null &
echo $! >"$WORK/running.pid"
deadline=$((SECONDS + 20))
until xdotool search --onlyvisible --name "^$2\$" >/dev/null 2>&1; do
  if [ $SECONDS -ge $deadline ] || ! kill -0 "$(cat "$WORK/running.pid")" 2>/dev/null; then
    echo "$1: no window '$2' mapped" >&2
    exit 1
  fi
  sleep 0.001
done
EOF
# close-running TITLE: closes the window the way a user does (the window
# manager's Alt+F4, which asks the program to close it) and waits until the
# process has ended.
cat >"$work/close-running" <<'EOF'
#!/usr/bin/env bash
set -u
[ -f "$WORK/running.pid" ] || exit 0
pid=$(cat "$WORK/running.pid")
rm -f "$WORK/running.pid"
window=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
if [ -n "$window" ]; then
  xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4 2>/dev/null
fi
# An ended process may stay a zombie for a while once its parent is gone;
# it counts as ended.
running() { [ -r "/proc/$1/stat" ] && ! grep -q '^[0-9]* (.*) Z' "/proc/$1/stat" 2>/dev/null; }
for _ in $(seq 200); do
  running "$pid" || exit 0
  sleep 0.05
done
echo "process $pid did not end when its window '$1' was closed" >&2
kill "$pid" 2>/dev/null
exit 1
EOF
chmod +x "$work/start-until-mapped" "$work/close-running"
export WORK=$work

# (a) Time from exec to the mapped window. The previous run's window is
# closed in --prepare, outside the timed part; warm-up runs fill the font and
# file caches for both programs alike. The programs take turns, a round of
# runs each, so that a change in the machine's load meets both alike.
time_round() {
  local name=$1 binary=$2 title=$3 round=$4
  hyperfine --runs "$runs_per_round" --warmup 3 --shell=bash \
    --prepare "$work/close-running '$title'" \
    --cleanup "$work/close-running '$title'" \
    --export-json "$results/$name-$round.json" \
    --command-name "$name (round $round of $rounds)" \
    "$work/start-until-mapped '$binary' '$title'" >&2
  # hyperfine writes one run's seconds a line inside "times": [ ... ].
  awk '/"times": \[/ { inside = 1; next } inside && /\]/ { inside = 0 }
       inside { gsub(/[ ,]/, ""); print $0 * 1000 }' "$results/$name-$round.json" >>"$work/$name.ms"
}

# median mean standard-deviation of the milliseconds in a file
summarise_ms() {
  sort -g "$1" | awk '{ v[NR] = $1; sum += $1; squares += $1 * $1 }
    END { mean = sum / NR; sd = sqrt(squares / NR - mean * mean)
          median = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
          printf "%.1f %.1f %.1f\n", median, mean, sd }'
}

# (b) Peak resident memory, in KiB, of a run that maps the window and is
# closed: the median of several runs.
measure_memory() {
  local name=$1 binary=$2 title=$3 i status
  : >"$work/$name.kib"
  for i in $(seq "$memory_runs"); do
    /usr/bin/time -f '%M %x' -o "$work/$name.time" "$binary" >/dev/null 2>&1 </dev/null &
    local time_pid=$!
    deadline=$((SECONDS + 20))
    until xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; do
      if [ $SECONDS -ge $deadline ]; then
        echo "startup-compare.sh: $name mapped no window" >&2
        kill "$time_pid" 2>/dev/null
        return 1
      fi
      sleep 0.01
    done
    # The window's first paint is part of a run that shows it.
    sleep 0.5
    # /usr/bin/time ends with the program; waiting for it is waiting for
    # the program.
    echo "$time_pid" >"$work/running.pid"
    "$work/close-running" "$title" || return 1
    wait "$time_pid" || true
    read -r kib status <"$work/$name.time" || true
    if [ "${status:-}" != 0 ]; then
      echo "startup-compare.sh: $name ended with status ${status:-unknown} when closed" >&2
      return 1
    fi
    echo "$kib" >>"$work/$name.kib"
  done
  sort -n "$work/$name.kib" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)], v[1], v[NR] }'
}

echo "== start-up time: $runs runs each in $rounds rounds (display $display, openbox)"
: >"$work/minimal.ms"
: >"$work/program.ms"
for round in $(seq "$rounds"); do
  time_round minimal "$minimal" "$minimal_title" "$round"
  time_round program "$program" "$program_title" "$round"
done
read -r minimal_median minimal_mean minimal_stddev < <(summarise_ms "$work/minimal.ms")
read -r program_median program_mean program_stddev < <(summarise_ms "$work/program.ms")
echo "== peak resident memory: $memory_runs runs each"
read -r minimal_kib minimal_kib_min minimal_kib_max < <(measure_memory minimal "$minimal" "$minimal_title")
read -r program_kib program_kib_min program_kib_max < <(measure_memory program "$program" "$program_title")

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
verdict() { awk -v r="$1" -v g="$2" 'BEGIN { print (r <= g ? "within the goal" : "MISSES the goal") }'; }
# Medians: a run slowed by something else on the machine moves them least.
time_ratio=$(ratio "$program_median" "$minimal_median")
memory_ratio=$(ratio "$program_kib" "$minimal_kib")

echo
echo "Start-up, exec to mapped window, $runs runs each (median; mean ± standard deviation):"
printf '  minimal Qt window  %8.1f ms  (%.1f ms ± %.1f)\n' "$minimal_median" "$minimal_mean" "$minimal_stddev"
printf '  optimization       %8.1f ms  (%.1f ms ± %.1f)\n' "$program_median" "$program_mean" "$program_stddev"
echo "  ratio of the medians $time_ratio (goal 1.15): $(verdict "$time_ratio" 1.15)"
echo "Peak resident memory (median of $memory_runs, range):"
printf '  minimal Qt window  %8d KiB  (%d..%d)\n' "$minimal_kib" "$minimal_kib_min" "$minimal_kib_max"
printf '  optimization       %8d KiB  (%d..%d)\n' "$program_kib" "$program_kib_min" "$program_kib_max"
echo "  ratio $memory_ratio (goal 1.10): $(verdict "$memory_ratio" 1.10)"
echo "hyperfine's results, a file a round: $results/{minimal,program}-*.json"
