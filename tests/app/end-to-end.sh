#!/usr/bin/env bash
# The installed program as a user meets it: in an X session under a real
# window manager, driven with the mouse and keyboard through xdotool.
#
# Usage: tests/app/end-to-end.sh PROGRAM [SCREENSHOT]
# PROGRAM is the installed executable: the Linux build, or the Windows
# build (a name ending in .exe), which runs under wine, in the prefix
# WINEPREFIX if one is given and otherwise in one of this run's own.
# SCREENSHOT, if given, receives the window after one press.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x-session.sh
. "$here/x-session.sh"
# shellcheck source=wine-prefix.sh
. "$here/wine-prefix.sh"

program=$1
screenshot=${2:-}
title='Оптимизация'
failures=0
[ -x "$program" ] || [ -f "$program" ] || {
  echo "end-to-end.sh: no program $program" >&2
  exit 2
}

# Where the window manager shows the form's window (Left 1061, Top 171,
# Width 186, Height 271 in its description), frame included. Qt makes the
# form's bounds the framed window's; under wine the X window is the client
# area that Windows' own borders and caption leave inside those bounds,
# which openbox frames with its thinner ones.
run=(env)
under_wine=false
expected_outer="1061,171 186x271"
case $program in
*.exe | *.EXE)
  under_wine=true
  run=(wine)
  expected_outer="1064,174 180x269"
  ;;
esac

work=$(mktemp -d)
PROGRAM_PID=
cleanup() {
  set +e
  [ -n "$PROGRAM_PID" ] && kill "$PROGRAM_PID" 2>/dev/null
  $under_wine && stop_wine
  stop_x_session
  rm -rf "$work"
}

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Waits that a run cannot go on without end it at once.
must() { "$@" || exit 1; }

start_program() {
  # Arguments are ignored by the program; these would change Qt's own
  # behaviour, or ask Windows for a maximised window, if they reached it.
  "${run[@]}" "$program" -platform offscreen --reverse -style windows /maximize ignored.txt \
    >"$work/program.log" 2>&1 </dev/null &
  PROGRAM_PID=$!
  # A Windows program's window belongs to wine's process, whose id is not
  # always the one started here: it is found by its title alone.
  local owner=$PROGRAM_PID
  $under_wine && owner=
  WINDOW=$(wait_for_window "$title" 60 "$owner") || {
    cat "$work/program.log" >&2
    exit 1
  }
  # Give the window manager time to frame and place it, and the program to
  # paint it.
  sleep 1
}

close_and_expect_exit_code_zero() {
  must bounded 10 "the window \"$title\" did not become active" xdotool windowactivate --sync "$WINDOW"
  xdotool key --clearmodifiers alt+F4
  local code=0
  if ! wait_for_exit "$PROGRAM_PID" 20; then
    fail "Alt+F4 did not end the program"
    kill "$PROGRAM_PID" 2>/dev/null || true
  fi
  wait "$PROGRAM_PID" || code=$?
  PROGRAM_PID=
  [ "$code" -eq 0 ] || fail "exit code $code after Alt+F4, expected 0"
}

start_x_session
trap cleanup EXIT
if $under_wine; then
  if [ -z "${WINEPREFIX:-}" ]; then
    must prepare_wine_prefix "$work/wine"
  fi
  must start_wine_services
fi
echo "end-to-end: $program on $DISPLAY"

# --- one window, where and as large as designed, with the program's icon ----
start_program
count=$(visible_windows "$title" | grep -c . || true)
[ "$count" -eq 1 ] || fail "$count windows titled $title, expected 1"
read -r left top width height <<<"$(outer_rectangle "$WINDOW")"
echo "outer rectangle: $left,$top ${width}x${height}"
[ "$left,$top ${width}x${height}" = "$expected_outer" ] ||
  fail "outer rectangle $left,$top ${width}x${height}, expected $expected_outer"
shown_width=$width shown_height=$height
xprop -id "$WINDOW" _NET_WM_ICON | grep -q 'Icon (32 x 32)' || fail "the window has no 32x32 icon"
# A dock puts the window under its launcher by the WM_CLASS that the
# installed desktop entry names.
if ! $under_wine; then
  entry=$(find "$(dirname "$program")/../share/applications" -name '*.desktop' 2>/dev/null | head -n 1)
  wm_class=$(xprop -id "$WINDOW" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
  if [ -z "$entry" ]; then
    fail "no desktop entry installed beside $program"
  elif [ "$(sed -n 's/^StartupWMClass=//p' "$entry")" != "$wm_class" ]; then
    fail "the window's WM_CLASS is '$wm_class'; $(basename "$entry") names '$(sed -n 's/^StartupWMClass=//p' "$entry")'"
  fi
fi

read -r client_x client_y client_width _ <<<"$(client_rectangle "$WINDOW")"

# The label rows to the right of the design captions ("1 способ:" ends near
# x = 16 + 85): empty at start, inked by each press as digits are appended.
rows_x=$((client_x + 16 + 88))
rows_y=$((client_y + 72))
rows_width=$((client_width - 16 - 88))
rows_height=$((192 + 23 - 72))
ink() { ink_in "$rows_x" "$rows_y" "$rows_width" "$rows_height"; }

# The same rows wherever the window stands now.
ink_here() {
  local x y
  read -r x y _ _ <<<"$(client_rectangle "$WINDOW")"
  ink_in $((x + 16 + 88)) $((y + 72)) "$rows_width" "$rows_height"
}

before=$(ink)
[ "$before" -eq 0 ] || fail "the label rows hold $before inked pixels before any press"

# --- a click, then Enter, then Space ------------------------------------------
must bounded 10 "the pointer did not reach the button" \
  xdotool mousemove --sync $((client_x + 16 + 137 / 2)) $((client_y + 16 + 41 / 2))
xdotool click 1
sleep 0.5
after_click=$(ink)
echo "inked pixels right of the captions: $before, after a click $after_click"
[ "$after_click" -gt "$before" ] || fail "a click did not widen the labels"
if [ -n "$screenshot" ]; then
  mkdir -p "$(dirname "$screenshot")"
  import -window root -crop "${width}x${height}+${left}+${top}" +repage \
    -strip -define png:exclude-chunks=date,time "$screenshot"
fi

must bounded 10 "the window \"$title\" did not become active" xdotool windowactivate --sync "$WINDOW"
xdotool key --clearmodifiers Return
sleep 0.5
after_enter=$(ink)
echo "after Enter $after_enter"
[ "$after_enter" -gt "$after_click" ] || fail "Enter did not widen the labels"

xdotool key --clearmodifiers space
sleep 0.5
after_space=$(ink)
echo "after Space $after_space"
[ "$after_space" -gt "$after_enter" ] || fail "Space did not widen the labels"

# --- maximised and back, minimised and back: the same controls, the same text --
read -r _ _ frame_top _ <<<"$(xprop -id "$WINDOW" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
title_x=$((client_x + client_width / 2))
title_y=$((client_y - frame_top / 2))
must bounded 10 "the pointer did not reach the title bar" xdotool mousemove --sync "$title_x" "$title_y"
xdotool click --repeat 2 --delay 80 1
sleep 1
read -r _ _ maximised_width _ <<<"$(client_rectangle "$WINDOW")"
[ "$maximised_width" -gt "$client_width" ] || fail "a double click on the title did not maximise"
[ "$(ink_here)" -eq "$after_space" ] || fail "maximising changed the label rows"
read -r max_x max_y _ _ <<<"$(client_rectangle "$WINDOW")"
must bounded 10 "the pointer did not reach the maximised title bar" \
  xdotool mousemove --sync $((max_x + 200)) $((max_y - frame_top / 2))
xdotool click --repeat 2 --delay 80 1
sleep 1
read -r left top width height <<<"$(outer_rectangle "$WINDOW")"
[ "$width" -eq "$shown_width" ] && [ "$height" -eq "$shown_height" ] ||
  fail "restored to ${width}x${height}, not ${shown_width}x${shown_height}"
must bounded 10 "the window \"$title\" was not minimised" xdotool windowminimize --sync "$WINDOW"
must bounded 10 "the minimised window \"$title\" did not come back" xdotool windowactivate --sync "$WINDOW"
sleep 0.5
[ "$(ink_here)" -eq "$after_space" ] || fail "minimising and restoring changed the label rows"

close_and_expect_exit_code_zero

# --- closing without a press ends the program as well -------------------------
start_program
close_and_expect_exit_code_zero

if [ "$failures" -ne 0 ]; then
  echo "$failures end-to-end check(s) failed" >&2
  exit 1
fi
echo "end-to-end: all checks passed"
