#!/usr/bin/env bash
# The installed program closed again and again on Wayland (weston, whose X11
# back end xdotool reaches): each close by the window's close button ends it
# within a time limit, with exit code 0. One close in some dozens used to
# leave the process running once the machine was busy.
#
# Usage: tests/app/wayland-closes.sh PROGRAM
# WAYLAND_CLOSES, if set, is how many times (default 20).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=e2e-preamble.sh
. "$here/e2e-preamble.sh"

e2e_program "$1"
closes=${WAYLAND_CLOSES:-20}
work=$(mktemp -d)
PROGRAM_PID=
cleanup() {
  set +e
  [ -n "$PROGRAM_PID" ] && kill "$PROGRAM_PID" 2>/dev/null
  stop_weston
  stop_x_session
  rm -rf "$work"
}
trap cleanup EXIT
start_x_session
trap cleanup EXIT
start_weston "$work" x11 || exit 1
read -r wx wy ww wh <<<"$(client_rectangle "$WESTON_WINDOW")"
echo "wayland-closes: weston on $DISPLAY, ${ww}x${wh}"

# The pointer waits in the output's top-left corner, where no window opens.
park_pointer() { xdotool mousemove --sync "$wx" "$wy"; }
shot() { import -window root -crop "${ww}x${wh}+${wx}+${wy}" +repage "$1"; }

for run in $(seq "$closes"); do
  park_pointer
  # A fixed pause: the pointer is drawn in the corner before the picture to
  # compare with is taken, and a picture without it yet looks as settled.
  sleep 0.5
  shot "$work/empty.png"
  XDG_RUNTIME_DIR=$WESTON_RUNTIME WAYLAND_DISPLAY=$WESTON_SOCKET QT_QPA_PLATFORM=wayland \
    "$program" >"$work/program.log" 2>&1 </dev/null &
  PROGRAM_PID=$!
  # The window is what changed on the output: 186x271, decorations included.
  box=$(wait_for_change "$work/empty.png" shot 186x271 30) || {
    echo "FAIL: run $run: no 186x271 window appeared on weston within 30 s (last change: ${box:-none})" >&2
    cat "$work/program.log" >&2
    exit 1
  }
  IFS='x+' read -r bw _ bx by <<<"$box"
  # The close button at the title bar's right end.
  xdotool mousemove --sync $((wx + bx + bw - 17)) $((wy + by + 13))
  # A fixed pause: weston reads the motion on its own time and shows
  # nothing that says it has.
  sleep 0.2
  xdotool click 1
  if ! wait_for_exit "$PROGRAM_PID" 20; then
    fail "run $run: the close button did not end the program within 20 s"
    print_backtrace "$PROGRAM_PID"
    kill -9 "$PROGRAM_PID" 2>/dev/null || true
    wait "$PROGRAM_PID" 2>/dev/null || true
    PROGRAM_PID=
    continue
  fi
  code=0
  wait "$PROGRAM_PID" || code=$?
  PROGRAM_PID=
  [ "$code" -eq 0 ] || fail "run $run: exit code $code after the close button, expected 0"
done
echo "wayland-closes: $closes closes on weston, $failures of them failed"
e2e_finish
