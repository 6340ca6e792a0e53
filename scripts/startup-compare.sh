#!/usr/bin/env bash
# Compares the program's start-up with two yardsticks built beside it in
# bench/startup: minimal_qt_window (one titled, shown QWidget of the
# program's window size) and plain_qt_window (the program's window written
# directly in Qt: the same scroll area, labels, button, fonts, title and
# icon). All three run one at a time in an Xvfb + openbox session and with a
# D-Bus session bus, both of this script's own.
#
# Usage: scripts/startup-compare.sh [--times | --instructions]
#
# For each window it prints, from the X server's own events as
# startup_probe hears them (nothing polls), the time from just before the
# program is started until its window is mapped and viewable, until the
# program first draws into it and until the last time it draws into it at
# start (X DAMAGE; the start is over once nothing more has been drawn for
# STARTUP_SETTLE_MS), the number of rectangles drawn by then, and the peak
# resident memory of the run, which is closed the way a window manager
# closes a window; then the ratios between the windows' medians, and the
# medians of the ratios within each round. After that it runs
# each program once under callgrind and prints the instructions it executes
# from exec to the request that maps its window (callgrind dumps its counts
# on entering xcb_map_window), from there until the window is drawn and the
# program waits for input (its processor time stops growing;
# callgrind_control dumps again), the sum, and the ratios. --times leaves
# out the instructions, --instructions the times.
#
# Environment: X_SESSION_FIRST_DISPLAY, the first X display number to try
# (default 90); STARTUP_RUNS (default 40) runs per program, taken in turns
# so that a change in the machine's load meets all alike, after
# STARTUP_WARMUP (default 3) runs each that fill the caches and are not
# counted; STARTUP_SETTLE_MS (default 300) how long a window must go
# undrawn before its start counts as over. The figures of every run are
# kept in build/release/startup-compare/.
#
# Its one verdict is what the machine's load does not change: the program
# draws its window at start at most once more than the plain Qt window does
# (the medians of the rectangles drawn), or it fails. Times and
# instructions are figures and ratios only: speed is a benchmark's to show,
# not a test's. It also fails when a run cannot be measured: a window that
# never maps or is never drawn, a program that does not end with status 0
# when closed, a session that does not start.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

times=yes instructions=yes paints_failed=no
case "${1:-}" in
  "") ;;
  --times) instructions=no ;;
  --instructions) times=no ;;
  *)
    echo "usage: scripts/startup-compare.sh [--times | --instructions]" >&2
    exit 2
    ;;
esac

runs=${STARTUP_RUNS:-40}
warmup=${STARTUP_WARMUP:-3}
settle_ms=${STARTUP_SETTLE_MS:-300}

scripts/deps.sh build test
cmake --preset release
cmake --build --preset release --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" \
  --target optimization minimal_qt_window plain_qt_window startup_probe

build=$repo/build/release
probe=$build/bench/startup/startup_probe
names=(minimal plain program)
declare -A binaries=(
  [minimal]=$build/bench/startup/minimal_qt_window
  [plain]=$build/bench/startup/plain_qt_window
  [program]=$build/app/optimization
)
declare -A titles=(
  [minimal]='Minimal Qt window'
  [plain]='Оптимизация'
  [program]='Оптимизация'
)
declare -A labels=(
  [minimal]='minimal Qt window'
  [plain]='plain Qt window'
  [program]='optimization'
)
results=$build/startup-compare
mkdir -p "$results"

work=$(mktemp -d)
bus_pid=
cleanup() {
  # Only what this script started, by its process id.
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null || true
  declare -F stop_x_session >/dev/null && stop_x_session
  rm -rf "$work"
}
trap cleanup EXIT

# --- The X session (Xvfb with openbox on a free display). ----------------
# shellcheck source=../tests/app/x-session.sh
source tests/app/x-session.sh
start_x_session
trap cleanup EXIT # start_x_session set a trap of its own; ours stops it too
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
  { echo "startup-compare.sh: openbox did not start on $DISPLAY" >&2; exit 1; }

# --- The same environment for all: the X display, a session bus and a
# runtime directory of their own, nothing else of Qt's. Without a session
# bus, every start would first fork dbus-launch to look for one.
unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_FONT_DPI QT_STYLE_OVERRIDE QT_DEBUG_PLUGINS
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
timeout 10 dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 \
  >"$work/bus" </dev/null ||
  { echo "startup-compare.sh: the D-Bus session bus did not start within 10 s" >&2; exit 1; }
{ read -r DBUS_SESSION_BUS_ADDRESS && read -r bus_pid; } <"$work/bus" ||
  { echo "startup-compare.sh: dbus-daemon did not say where it listens" >&2; exit 1; }
export DBUS_SESSION_BUS_ADDRESS

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
pairs=(program:minimal program:plain plain:minimal)

# --- Times to the map and the paints, and peak memory. --------------------
# run_once NAME: one run; appends "map first-paint last-paint damage-events
# KiB" to $work/NAME.runs.
run_once() {
  local name=$1 map first last damage kib status
  read -r map first last damage kib status < <(timeout 60 "$probe" --title "${titles[$name]}" \
    --timeout 20 --settle "$settle_ms" -- "${binaries[$name]}" </dev/null 2>"$work/probe.err" ||
    echo "- - - - - -")
  if [ "$map" = - ]; then
    cat "$work/probe.err" >&2
    echo "startup-compare.sh: a run of ${labels[$name]} could not be measured" >&2
    return 1
  fi
  if [ "$status" != 0 ]; then
    echo "startup-compare.sh: ${labels[$name]} ended with status $status when closed" >&2
    return 1
  fi
  echo "$map $first $last $damage $kib" >>"$work/$name.runs"
}

# summarise COLUMN FILE: "median mean standard-deviation minimum maximum"
# of that column.
summarise() {
  cut -d' ' -f"$1" "$2" | sort -g | awk '
    { v[NR] = $1; sum += $1; squares += $1 * $1 }
    END {
      median = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      mean = sum / NR; sd = sqrt(squares / NR - mean * mean); if (sd != sd) sd = 0
      printf "%s %.2f %.2f %s %s\n", median, mean, sd, v[1], v[NR]
    }'
}

if [ "$times" = yes ]; then
  echo "== $warmup warm-up runs and $runs measured runs each, in turns (display $DISPLAY, openbox)"
  for name in "${names[@]}"; do : >"$work/$name.runs"; done
  for _ in $(seq "$warmup"); do
    for name in "${names[@]}"; do run_once "$name"; done
  done
  for name in "${names[@]}"; do : >"$work/$name.runs"; done
  for run in $(seq "$runs"); do
    # Each program goes first, second and third equally often.
    for offset in 0 1 2; do
      run_once "${names[$(((run + offset) % 3))]}"
    done
  done
  for name in "${names[@]}"; do cp "$work/$name.runs" "$results/$name.runs"; done

  # The columns of a run's line, and what each is.
  measures=(map first last damage memory)
  declare -A column=([map]=1 [first]=2 [last]=3 [damage]=4 [memory]=5)
  declare -A heading=(
    [map]="Exec to the mapped window, ms"
    [first]="Exec to the first paint, ms"
    [last]="Exec to the last paint of the start, ms"
    [damage]="Rectangles drawn by then (X DAMAGE events)"
    [memory]="Peak resident memory, KiB"
  )
  declare -A median
  echo
  for measure in "${measures[@]}"; do
    case $measure in
      damage | memory) echo "${heading[$measure]}, $runs runs each (median; range):" ;;
      *) echo "${heading[$measure]}, $runs runs each (median; mean ± standard deviation):" ;;
    esac
    for name in "${names[@]}"; do
      read -r med mean sd low high < <(summarise "${column[$measure]}" "$work/$name.runs")
      median[$name.$measure]=$med
      case $measure in
        damage | memory) printf '  %-18s %10s  (%s..%s)\n' "${labels[$name]}" "$med" "$low" "$high" ;;
        *) printf '  %-18s %10.2f  (%.2f ± %.2f)\n' "${labels[$name]}" "$med" "$mean" "$sd" ;;
      esac
    done
  done
  echo "Ratios of the medians:                    map   first paint   last paint   rectangles   memory"
  for pair in "${pairs[@]}"; do
    a=${pair%:*} b=${pair#*:}
    printf '  %-36s %s         %s        %s        %s    %s\n' "${labels[$a]} / ${labels[$b]}" \
      "$(ratio "${median[$a.map]}" "${median[$b.map]}")" \
      "$(ratio "${median[$a.first]}" "${median[$b.first]}")" \
      "$(ratio "${median[$a.last]}" "${median[$b.last]}")" \
      "$(ratio "${median[$a.damage]}" "${median[$b.damage]}")" \
      "$(ratio "${median[$a.memory]}" "${median[$b.memory]}")"
  done
  # Runs of the same round met the same load: the median of the rounds'
  # own ratios.
  round_ratio() {
    paste -d' ' "$work/$1.runs" "$work/$2.runs" |
      awk -v c="$3" '{ print $c / $(c + 5) }' | sort -g |
      awk '{ v[NR] = $1 } END { printf "%.3f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
  }
  echo "Medians of the rounds' ratios:            map   first paint   last paint"
  for pair in "${pairs[@]}"; do
    a=${pair%:*} b=${pair#*:}
    printf '  %-36s %s         %s        %s\n' "${labels[$a]} / ${labels[$b]}" \
      "$(round_ratio "$a" "$b" 1)" "$(round_ratio "$a" "$b" 2)" "$(round_ratio "$a" "$b" 3)"
  done
  echo "Every run's figures (map, first paint, last paint, rectangles, KiB):" \
    "$results/{minimal,plain,program}.runs"
  # The same window written directly in Qt draws its controls in one go: a
  # program that draws more often at start shows its window piece by piece.
  if awk -v a="${median[program.damage]}" -v b="${median[plain.damage]}" 'BEGIN { exit !(a > b + 1) }'; then
    echo "startup-compare.sh: ${labels[program]} drew its window ${median[program.damage]} times" \
      "at start (median), more than once more than the ${labels[plain]}'s" \
      "${median[plain.damage]}" >&2
    paints_failed=yes
  fi
fi

# --- Instructions to the drawn window, under callgrind. -------------------
if [ "$instructions" = yes ]; then
  # dump-when-idle PID: once the process has drawn its window and waits for
  # input (its processor time stops growing), has callgrind dump its counts.
  cat >"$work/dump-when-idle" <<'IDLE'
#!/usr/bin/env bash
set -u
pid=$1
cpu() { sed 's/.*) //' "/proc/$pid/stat" | awk '{ print $12 + $13 }'; }
before=$(cpu) still=0
for _ in $(seq 600); do
  sleep 0.1
  now=$(cpu)
  if [ "$now" = "$before" ]; then still=$((still + 1)); else still=0; fi
  before=$now
  if [ "$still" -ge 3 ]; then
    timeout 60 callgrind_control --dump=idle "$pid" >"$0.log" 2>&1 && exit 0
    cat "$0.log" >&2
    echo "callgrind_control could not have process $pid dump its counts" >&2
    exit 1
  fi
done
echo "process $pid did not go idle within 60 s of its window being mapped" >&2
exit 1
IDLE
  chmod +x "$work/dump-when-idle"

  # instructions NAME: prints the instructions NAME executes up to the
  # request that maps its window, and from there until it has drawn it and
  # waits for input.
  instructions() {
    local name=$1 first second
    rm -f "$results/callgrind.$name".*
    timeout 400 "$probe" --title "${titles[$name]}" --timeout 300 --settle "$settle_ms" \
      --then "$work/dump-when-idle" -- \
      valgrind --tool=callgrind --dump-before=xcb_map_window \
      --callgrind-out-file="$results/callgrind.$name.%p" --log-file="$results/valgrind.$name.log" \
      "${binaries[$name]}" >"$work/$name.probe" </dev/null ||
      { echo "startup-compare.sh: ${labels[$name]} could not be measured under callgrind" \
        "(see $results/valgrind.$name.log)" >&2; return 1; }
    # Dump 1: everything before the first map request; dump 2: from there
    # until idle.
    first=$(compgen -G "$results/callgrind.$name.*.1" | head -1 || true)
    second=$(compgen -G "$results/callgrind.$name.*.2" | head -1 || true)
    if [ -z "$first" ] || [ -z "$second" ]; then
      echo "startup-compare.sh: callgrind did not dump ${labels[$name]}'s counts at its map" \
        "and when idle" >&2
      return 1
    fi
    echo "$(awk '/^(summary|totals):/ { print $2; exit }' "$first")" \
      "$(awk '/^(summary|totals):/ { print $2; exit }' "$second")"
  }
  echo
  echo "== instructions to the drawn window, one run each under callgrind (display $DISPLAY, openbox)"
  declare -A to_map to_drawn in_all
  for name in "${names[@]}"; do
    instructions "$name" >"$work/$name.ir"
    read -r "to_map[$name]" "to_drawn[$name]" <"$work/$name.ir"
    in_all[$name]=$((to_map[$name] + to_drawn[$name]))
  done
  echo "Instructions (callgrind)             to the map request   map to drawn and idle       in all"
  for name in "${names[@]}"; do
    printf '  %-36s %13d   %21d   %10d\n' "${labels[$name]}" "${to_map[$name]}" \
      "${to_drawn[$name]}" "${in_all[$name]}"
  done
  for pair in "${pairs[@]}"; do
    a=${pair%:*} b=${pair#*:}
    printf '  %-36s %13s   %21s   %10s\n' "${labels[$a]} / ${labels[$b]}" \
      "$(ratio "${to_map[$a]}" "${to_map[$b]}")" "$(ratio "${to_drawn[$a]}" "${to_drawn[$b]}")" \
      "$(ratio "${in_all[$a]}" "${in_all[$b]}")"
  done
  echo "callgrind's files, for callgrind_annotate:" \
    "$results/callgrind.{minimal,plain,program}.*.{1,2}"
fi
[ "$paints_failed" = no ]
