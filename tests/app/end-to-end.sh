#!/usr/bin/env bash
# The installed program as a user meets it: in an X session under a real
# window manager, driven with the mouse and keyboard through xdotool.
#
# Usage: tests/app/end-to-end.sh PROGRAM [SCREENSHOT]
# PROGRAM is the installed executable: the Linux build, or the Windows
# build (a name ending in .exe), which runs under wine, in the prefix
# WINEPREFIX if one is given and otherwise in one of this run's own.
# SCREENSHOT, if given, receives the window after one press.
#
# The labels' texts are read after each press as a screen reader reads
# them: under wine by the probe LABEL_PROBE (label_probe.exe of the Windows
# build, which also delivers a change of density to the window); on Linux
# through AT-SPI, in a session bus of the run's own with accessibility on,
# as a screen reader turns it on.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=e2e-preamble.sh
. "$here/e2e-preamble.sh"

e2e_program "$1"
screenshot=${2:-}

# Where the window manager shows the form's window (Left 1061, Top 171,
# Width 186, Height 271 in its description), frame included. Qt makes the
# form's bounds the framed window's; under wine the X window is the client
# area that Windows' own borders and caption leave inside those bounds,
# which openbox frames with its thinner ones.
run=(env)
expected_outer="1061,171 186x271"
if $under_wine; then
  run=(wine)
  expected_outer="1064,174 180x269"
  [ -f "${LABEL_PROBE:-}" ] || {
    echo "end-to-end.sh: LABEL_PROBE must name the Windows build's label_probe.exe" >&2
    exit 2
  }
fi

work=$(mktemp -d)
PROGRAM_PID=
BUS_PID=
ACCESSIBILITY_PID=
LISTENER_PID=
cleanup() {
  set +e
  [ -n "$LISTENER_PID" ] && kill "$LISTENER_PID" 2>/dev/null
  [ -n "$PROGRAM_PID" ] && kill "$PROGRAM_PID" 2>/dev/null
  [ -n "$ACCESSIBILITY_PID" ] && kill "$ACCESSIBILITY_PID" 2>/dev/null
  [ -n "$BUS_PID" ] && kill "$BUS_PID" 2>/dev/null
  $under_wine && stop_wine
  stop_x_session
  rm -rf "$work"
}

# Waits that a run cannot go on without end it at once.
must() { "$@" || exit 1; }

# The four captions after PRESSES presses, one a line.
expected_texts() {
  local presses=$1 i n text
  local -a design=("1 способ:" "2 способ:" "3 способ:" "Всего:") digits=(20 20 30 70)
  for i in 0 1 2 3; do
    text=${design[$i]}
    for ((n = 0; n < presses; n++)); do text+=${digits[$i]}; done
    echo "$text"
  done
}

# expect_texts PRESSES WHEN: the labels read, as a screen reader reads them,
# the captions after PRESSES presses: under wine both what Windows holds
# (GetWindowTextW from another process) and what each label answers
# (WM_GETTEXT).
expect_texts() {
  local expected read way seen
  expected=$(expected_texts "$1")
  if $under_wine; then
    read=$(timeout 30 wine "$LABEL_PROBE" texts "$title" 2>&1) ||
      { fail "the probe did not read the labels $2: $read"; return; }
    for way in GetWindowTextW WM_GETTEXT; do
      seen=$(sed -n "s/^$way: //p" <<<"$read")
      [ "$seen" = "$expected" ] || fail "$way reads the labels $2 as [$seen], expected [$expected]"
    done
  else
    read=$(timeout 30 /usr/bin/python3 "$here/accessible-texts.py" "$title" 2>&1) ||
      { fail "AT-SPI did not give the labels $2: $read"; return; }
    [ "$read" = "$expected" ] || fail "AT-SPI reads the labels $2 as [$read], expected [$expected]"
  fi
}

# listen_for_announcements; expect_announced PRESSES WHEN: a screen reader
# listening while a key is pressed is told each label's new text once, in
# the labels' order: the captions after PRESSES presses.
listen_for_announcements() {
  /usr/bin/python3 "$here/accessible-texts.py" --announced 3 >"$work/announced" 2>&1 &
  LISTENER_PID=$!
  wait_until 10 "a listener to AT-SPI's events" grep -q '^listening$' "$work/announced" ||
    fail "no listener to AT-SPI's events: $(cat "$work/announced")"
}

expect_announced() {
  local expected heard
  expected=$(expected_texts "$1")
  if ! wait_for_exit "$LISTENER_PID" 10; then
    kill "$LISTENER_PID" 2>/dev/null
  fi
  LISTENER_PID=
  heard=$(sed '1d' "$work/announced")
  [ "$heard" = "$expected" ] || fail "a screen reader was told [$heard] $2, expected [$expected]"
}

# A session bus and AT-SPI's own bus for this run, accessibility turned on
# in it before the program starts.
start_accessibility() {
  if [ ! -x /usr/libexec/at-spi-bus-launcher ] || ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
    echo "end-to-end.sh: AT-SPI's bus or its Python client is missing (scripts/deps.sh test)" >&2
    return 1
  fi
  export XDG_RUNTIME_DIR="$work/runtime" DBUS_SESSION_BUS_ADDRESS="unix:path=$work/session-bus"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  dbus-daemon --session --nofork --nopidfile --address="$DBUS_SESSION_BUS_ADDRESS" \
    >/dev/null 2>&1 </dev/null &
  BUS_PID=$!
  wait_until 10 "a session bus at $DBUS_SESSION_BUS_ADDRESS" test -S "$work/session-bus" || return 1
  /usr/libexec/at-spi-bus-launcher >/dev/null 2>&1 </dev/null &
  ACCESSIBILITY_PID=$!
  wait_until 10 "AT-SPI's bus launcher on the session bus" \
    /usr/bin/python3 "$here/accessible-texts.py" --enable
}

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
  must wait_until 20 "the window placed and painted" window_settled "$WINDOW"
}

close_and_expect_exit_code_zero() {
  local code=0
  if ! close_with_alt_f4 "$WINDOW" "$PROGRAM_PID" 20; then
    fail "Alt+F4 did not end the program"
    kill "$PROGRAM_PID" 2>/dev/null || true
  fi
  wait "$PROGRAM_PID" || code=$?
  PROGRAM_PID=
  [ "$code" -eq 0 ] || fail "exit code $code after Alt+F4, expected 0"
}

# The right edge of the ink in each label row of the client area, from its
# left edge, one a line: the rows at 72, 112, 152 and 192 logical pixels
# down, 23 high, at SCALE percent.
label_ink_right_edges() {
  local scale=$1 x y width height top file
  read -r x y width height <<<"$(client_rectangle "$WINDOW")"
  file="$work/client.png"
  import -window root -crop "${width}x${height}+${x}+${y}" +repage "$file"
  for top in 72 112 152 192; do
    # The bounding box of what is not the row's background: WxH+X+Y.
    convert "$file" -crop "${width}x$((23 * scale / 100))+0+$((top * scale / 100))" +repage \
      -format '%@' info: 2>/dev/null | awk -F'[x+]' '{ print ($1 > 0 ? $1 + $3 : 0) }'
    echo
  done | sed '/^$/d'
}

# The same once the window has settled: two readings a tenth of a second
# apart agree (the window repaints after a change of density); fails after
# 10 s.
settled_label_ink_right_edges() {
  local scale=$1 previous current deadline=$((SECONDS + 10))
  previous=$(label_ink_right_edges "$scale")
  while :; do
    sleep 0.1
    current=$(label_ink_right_edges "$scale")
    [ "$current" = "$previous" ] && break
    [ "$SECONDS" -lt "$deadline" ] || {
      fail_wait "the labels did not settle at $scale %" 10
      break
    }
    previous=$current
  done
  echo "$current"
}

# A move to a monitor of 150 %, and back: wine never sends WM_DPICHANGED, so
# the probe delivers it on the program's thread. Each time the window takes
# the designed size at the density, the labels keep their text, and each
# label's text shows in full: its ink ends 1.5 times as far along at 144 dpi
# as at 96, give or take the text's rounding.
check_density_change() {
  local at96 at144 back dpi size
  at96=$(settled_label_ink_right_edges 100)
  for dpi in 144 96; do
    size="186 271"
    [ "$dpi" -eq 144 ] && size="279 407"
    # shellcheck disable=SC2086
    timeout 30 wine "$LABEL_PROBE" density "$title" "$dpi" $size >"$work/probe.log" 2>&1 ||
      { fail "the probe did not change the density to $dpi: $(cat "$work/probe.log")"; continue; }
    expect_texts 3 "at $dpi dpi"
    if [ "$dpi" -eq 144 ]; then
      at144=$(settled_label_ink_right_edges 150)
      while read -r small large; do
        if [ "$small" -eq 0 ] || [ $((large * 100)) -lt $((small * 140)) ] ||
          [ $((large * 100)) -gt $((small * 160)) ]; then
          fail "at 144 dpi a label's ink ends at $large, at 96 dpi at $small"
        fi
      done < <(paste <(echo "$at96") <(echo "$at144"))
    else
      back=$(settled_label_ink_right_edges 100)
      [ "$back" = "$at96" ] || fail "back at 96 dpi the labels' ink ends at [$back], before at [$at96]"
    fi
  done
  echo "labels' ink ends at 96 dpi: $(tr '\n' ' ' <<<"$at96"), at 144 dpi: $(tr '\n' ' ' <<<"$at144")"
}

start_x_session
trap cleanup EXIT
if $under_wine; then
  if [ -z "${WINEPREFIX:-}" ]; then
    must prepare_wine_prefix "$work/wine"
  fi
  must start_wine_services
else
  must start_accessibility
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
expect_texts 0 "at start"

# --- a click, then Enter, then Space ------------------------------------------
must bounded 10 "the pointer did not reach the button" \
  xdotool mousemove --sync $((client_x + 16 + 137 / 2)) $((client_y + 16 + 41 / 2))
xdotool click 1
after_click=$(wait_for_increase 10 "a click widening the labels" "$before" ink || true)
echo "inked pixels right of the captions: $before, after a click $after_click"
[ "$after_click" -gt "$before" ] || fail "a click did not widen the labels"
expect_texts 1 "after a click"
if [ -n "$screenshot" ]; then
  mkdir -p "$(dirname "$screenshot")"
  import -window root -crop "${width}x${height}+${left}+${top}" +repage \
    -strip -define png:exclude-chunks=date,time "$screenshot"
fi

must bounded 10 "the window \"$title\" did not become active" xdotool windowactivate --sync "$WINDOW"
$under_wine || listen_for_announcements
xdotool key --clearmodifiers Return
after_enter=$(wait_for_increase 10 "Enter widening the labels" "$after_click" ink || true)
$under_wine || expect_announced 2 "after Enter"
echo "after Enter $after_enter"
[ "$after_enter" -gt "$after_click" ] || fail "Enter did not widen the labels"
expect_texts 2 "after Enter"

xdotool key --clearmodifiers space
after_space=$(wait_for_increase 10 "Space widening the labels" "$after_enter" ink || true)
echo "after Space $after_space"
[ "$after_space" -gt "$after_enter" ] || fail "Space did not widen the labels"
expect_texts 3 "after Space"

# --- the keyboard's focus, drawn once Tab has moved it ------------------------
button_picture() {
  import -window root -crop "137x41+$((client_x + 16))+$((client_y + 16))" +repage "$1"
}
# The number of the button's pixels that differ from its picture before Tab.
pixels_tab_changed() {
  local changed
  button_picture "$work/button-after-tab.png"
  changed=$(compare -metric AE "$work/button-before-tab.png" "$work/button-after-tab.png" \
    null: 2>&1 || true)
  echo "${changed%% *}"
}
button_picture "$work/button-before-tab.png"
xdotool key --clearmodifiers Tab
focus_drawn=$(wait_for_increase 10 "Tab drawing the focus on the button" 99 pixels_tab_changed ||
  true)
echo "pixels of the button that Tab changed: $focus_drawn"
[ "${focus_drawn:-0}" -ge 100 ] 2>/dev/null || fail "Tab drew no focus on the button ($focus_drawn)"

# --- maximised and back, minimised and back: the same controls, the same text --
read -r _ _ frame_top _ <<<"$(xprop -id "$WINDOW" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
title_x=$((client_x + client_width / 2))
title_y=$((client_y - frame_top / 2))
must bounded 10 "the pointer did not reach the title bar" xdotool mousemove --sync "$title_x" "$title_y"
xdotool click --repeat 2 --delay 80 1
client_width_now() { read -r _ _ w _ <<<"$(client_rectangle "$WINDOW")"; echo "$w"; }
wait_for_increase 10 "the window maximising" "$client_width" client_width_now >/dev/null || true
shows_the_rows_as_before() { [ "$(ink_here)" -eq "$after_space" ]; }
wait_until 10 "the maximised window painted" window_settled "$WINDOW" || true
wait_until 10 "the label rows as before" shows_the_rows_as_before || true
read -r _ _ maximised_width _ <<<"$(client_rectangle "$WINDOW")"
[ "$maximised_width" -gt "$client_width" ] || fail "a double click on the title did not maximise"
[ "$(ink_here)" -eq "$after_space" ] || fail "maximising changed the label rows"
read -r max_x max_y _ _ <<<"$(client_rectangle "$WINDOW")"
must bounded 10 "the pointer did not reach the maximised title bar" \
  xdotool mousemove --sync $((max_x + 200)) $((max_y - frame_top / 2))
xdotool click --repeat 2 --delay 80 1
restored() {
  local w h
  read -r _ _ w h <<<"$(outer_rectangle "$WINDOW")"
  [ "$w" -eq "$shown_width" ] && [ "$h" -eq "$shown_height" ]
}
wait_until 10 "the window restored to its size" restored || true
read -r left top width height <<<"$(outer_rectangle "$WINDOW")"
[ "$width" -eq "$shown_width" ] && [ "$height" -eq "$shown_height" ] ||
  fail "restored to ${width}x${height}, not ${shown_width}x${shown_height}"
must bounded 10 "the window \"$title\" was not minimised" xdotool windowminimize --sync "$WINDOW"
must bounded 10 "the minimised window \"$title\" did not come back" xdotool windowactivate --sync "$WINDOW"
wait_until 10 "the restored window showing the label rows" shows_the_rows_as_before || true
[ "$(ink_here)" -eq "$after_space" ] || fail "minimising and restoring changed the label rows"
expect_texts 3 "after maximising, minimising and restoring"

if $under_wine; then
  check_density_change
fi

close_and_expect_exit_code_zero

# --- closing without a press ends the program as well -------------------------
start_program
close_and_expect_exit_code_zero

e2e_finish
