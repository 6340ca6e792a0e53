#!/usr/bin/env bash
# The installed program's window as each window manager frames it: on Linux
# under openbox, icewm, xfwm4, fluxbox (which never answers the request for
# the frame before the map), GNOME's mutter, KDE's kwin and twm (which
# tells the frame by no property: the frame window's geometry), five starts
# each, the outer size exactly 186x271 and wholly on the screen; at 2x and
# 2.5x the outer size as near as Qt's pixels allow, never larger; and a
# window taller than a small screen (240 dpi on 800x600 and 640x480 on
# Linux, 192 and 240 dpi on 640x480 under wine) made as tall as the work
# area, its scroll bar showing wherever the client area is shorter than
# the controls.
#
# Usage: tests/app/window-managers.sh PROGRAM
# PROGRAM is the installed executable, or the Windows build's
# optimization.exe, which then runs under wine in a prefix of this script's
# own. SCREENSHOT_DIR, if set, receives each window manager's window
# (wm-*.png) and the tall windows (tall-*.png).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=e2e-preamble.sh
. "$here/e2e-preamble.sh"

e2e_program "$1"
windows=$under_wine
work=$(mktemp -d)
run=(env)
$windows && run=(wine)
PROGRAM_PID=
sessions=0
# The window managers keep their settings in a home of the run's own.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"

printf '#!/bin/sh\nexec "$@" 2>"%s/wm.log"\n' "$work" >"$work/logged"
chmod +x "$work/logged"

# wm_runs WHAT: the session's window manager still runs; fails naming it,
# with the end of what it wrote, if it has ended.
wm_runs() {
  kill -0 "$OPENBOX_PID" 2>/dev/null && return 0
  fail "$1 ended: $(tail -n 5 "$work/wm.log" | tr '\n' ' ')"
  return 1
}

cleanup() {
  set +e
  [ -n "$PROGRAM_PID" ] && kill "$PROGRAM_PID" 2>/dev/null
  [ -n "${BUS_PID:-}" ] && kill "$BUS_PID" 2>/dev/null
  $windows && stop_wine
  stop_x_session
  rm -rf "$work"
}
trap cleanup EXIT

# session SIZE DPI WM...: an X session on a screen of SIZE at DPI under the
# window manager's command WM, on a display number of its own each time.
# twm sets none of the window manager's properties: it is ready once it
# redirects the root's children.
session() {
  local size=$1 dpi=$2
  shift 2
  $windows && stop_wine
  stop_x_session
  sessions=$((sessions + 1))
  local display=$((${X_SESSION_FIRST_DISPLAY:-90} + 2 * sessions % (${X_SESSION_DISPLAYS:-20} - 1)))
  local ready=
  [ "$1" = twm ] && ready="xwininfo -root -events | grep -q SubstructureRedirect"
  # The window manager's messages kept, to tell why it ended.
  export X_SESSION_WM="$work/logged $*" X_SESSION_SCREEN="${size}x24" X_SESSION_WM_READY=$ready
  if ! start_x_session "$display"; then
    stop_x_session
    start_x_session $((display + 1)) || exit 1
  fi
  trap cleanup EXIT
  [ "$1" = twm ] || wait_until 20 "the window manager listing what it supports" \
    sh -c "xprop -root _NET_SUPPORTED | grep -q _NET_FRAME_EXTENTS" || exit 1
  echo "Xft.dpi: $dpi" | xrdb -merge
  if $windows; then
    set_wine_registry 'HKCU\Control Panel\Desktop' LogPixels REG_DWORD "$dpi" || exit 1
  fi
}

# The outer rectangle of the window manager's frame window around WINDOW,
# border included, as "left top width height": where no _NET_FRAME_EXTENTS
# tells the frame.
frame_rectangle() {
  local frame=$1 parent root
  root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
  while parent=$(xwininfo -tree -id "$frame" | awk '/Parent window id:/ { print $4 }') &&
    [ "$parent" != "$root" ]; do
    frame=$parent
  done
  xwininfo -id "$frame" | awk '
    /Absolute upper-left X/ { x = $NF }
    /Absolute upper-left Y/ { y = $NF }
    /^  Width/ { w = $NF }
    /^  Height/ { h = $NF }
    /Border width/ { b = $NF }
    END { print x - b, y - b, w + 2 * b, h + 2 * b }'
}
# The outer rectangle by _NET_FRAME_EXTENTS; "unframed" until the window
# manager has set them.
framed_rectangle() {
  case $(xprop -id "$1" _NET_FRAME_EXTENTS) in
  *=*) outer_rectangle "$1" ;;
  *) echo unframed ;;
  esac
}
measure=framed_rectangle

# Starts the program and waits until its window is mapped, framed, and its
# outer size has held still for half a second: the frame's fit is done.
start_program() {
  "${run[@]}" "$program" >"$work/program.log" 2>&1 </dev/null &
  PROGRAM_PID=$!
  local owner=$PROGRAM_PID
  $windows && owner=
  WINDOW=$(wait_for_window "$title" 60 "$owner") || {
    cat "$work/program.log" >&2
    exit 1
  }
  local last="" now stable=0 deadline=$((SECONDS + 20))
  while [ "$stable" -lt 5 ]; do
    now=$($measure "$WINDOW")
    if [ "$now" = "$last" ] && [ "$now" != unframed ]; then stable=$((stable + 1)); else stable=0; fi
    last=$now
    [ "$SECONDS" -lt "$deadline" ] || {
      fail "the window's outer rectangle did not settle within 20 s (last $now)"
      break
    }
    sleep 0.1
  done
}

stop_program() {
  kill "$PROGRAM_PID" 2>/dev/null || true
  wait "$PROGRAM_PID" 2>/dev/null || true
  PROGRAM_PID=
  # Under wine the window belongs to wine's own process.
  wait_until 10 "the window $WINDOW going away" sh -c "! xwininfo -id $WINDOW 2>/dev/null | grep -q IsViewable" || true
}

# The work area as "left top width height"; the whole screen where the
# window manager sets none (kwin with no panel).
work_area() {
  local area
  area=$(xprop -root _NET_WORKAREA)
  case $area in
  *=*) sed 's/.*= //; s/,//g' <<<"$area" | cut -d' ' -f1-4 ;;
  *) xwininfo -root | awk '/^  Width/ { w = $NF } /^  Height/ { h = $NF } END { print 0, 0, w, h }' ;;
  esac
}

# on_work_area WHAT LEFT TOP WIDTH HEIGHT: the rectangle lies in the work area.
on_work_area() {
  local what=$1 left=$2 top=$3 width=$4 height=$5 al at aw ah
  read -r al at aw ah <<<"$(work_area)"
  if [ "$left" -lt "$al" ] || [ "$top" -lt "$at" ] || [ $((left + width)) -gt $((al + aw)) ] ||
    [ $((top + height)) -gt $((at + ah)) ]; then
    fail "$what: the window $left,$top ${width}x${height} passes the work area $al,$at ${aw}x${ah}"
  fi
}

shot() {
  local file=$1 left top width height
  read -r left top width height <<<"$($measure "$WINDOW")"
  import -window root -crop "${width}x${height}+${left}+${top}" +repage -strip \
    -define png:exclude-chunks=date,time "$file"
  [ -z "${SCREENSHOT_DIR:-}" ] || cp "$file" "$SCREENSHOT_DIR/"
}

# --- Each window manager: five starts, 186x271 exactly, on the screen -------
if ! $windows; then
  # mutter and kwin want a session bus; fluxbox's defaults would set a
  # wallpaper through a program that is not there, and show a tool bar.
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/session-bus"
  dbus-daemon --session --nofork --nopidfile --address="$DBUS_SESSION_BUS_ADDRESS" \
    >/dev/null 2>&1 </dev/null &
  BUS_PID=$!
  wait_until 10 "a session bus at $DBUS_SESSION_BUS_ADDRESS" test -S "$work/session-bus" || exit 1
  mkdir -p "$HOME/.fluxbox"
  printf 'background: none\n' >"$HOME/.fluxbox/overlay"
  printf 'session.screen0.toolbar.visible: false\nsession.styleOverlay: %s\n' \
    "$HOME/.fluxbox/overlay" >"$HOME/.fluxbox/init"
  for wm in "openbox --sm-disable" icewm "xfwm4 --compositor=off" "fluxbox -rc $HOME/.fluxbox/init" \
    "mutter --x11 --replace" "kwin_x11 --replace" twm; do
    name=${wm%% *}
    # shellcheck disable=SC2086 # the command and its arguments
    KWIN_COMPOSE=N session 1024x768 96 $wm
    measure=framed_rectangle
    [ "$name" = twm ] && measure=frame_rectangle
    exact=0 left=- top=- frame=-
    for start in 1 2 3 4 5; do
      wm_runs "$name" || break
      start_program
      read -r left top width height <<<"$($measure "$WINDOW")"
      frame=$(xprop -id "$WINDOW" _NET_FRAME_EXTENTS | sed 's/.*= //')
      if [ "$left" = unframed ]; then
        fail "$name, start $start: the window manager set no _NET_FRAME_EXTENTS"
        stop_program
        continue
      fi
      if [ "$width" -eq 186 ] && [ "$height" -eq 271 ]; then
        exact=$((exact + 1))
      else
        fail "$name, start $start: the outer size is ${width}x${height} (frame $frame), expected 186x271"
      fi
      on_work_area "$name, start $start" "$left" "$top" "$width" "$height"
      [ "$start" -eq 1 ] && shot "$work/wm-$name.png"
      stop_program
    done
    echo "$name: $exact of 5 starts at 186x271, the last at $left,$top (frame $frame)"
  done
  measure=framed_rectangle
fi

# --- 2x and 2.5x: the frame subtracted in device pixels ---------------------
# The client area has whole Qt pixels, and Qt asks the window manager to
# keep it so (resize increments of 2 or 3 device pixels at 2x and 2.5x,
# which openbox honours): the outer size may fall short of the design's by
# less than one Qt pixel (an odd frame at 2x), never pass it. fluxbox,
# which ignores the increments, gets it exactly where the frame allows.
if ! $windows; then
  for wm in "openbox --sm-disable" "fluxbox -rc $HOME/.fluxbox/init"; do
    for dpi in 192 240; do
      name=${wm%% *}
      # shellcheck disable=SC2086 # the command and its arguments
      session 1920x1080 "$dpi" $wm
      start_program
      read -r left top width height <<<"$(outer_rectangle "$WINDOW")"
      want_w=$(((186 * dpi * 2 + 96) / 192)) want_h=$(((271 * dpi * 2 + 96) / 192))
      echo "$name at $dpi dpi: outer ${width}x${height}, designed ${want_w}x${want_h}"
      for pair in "$width $want_w" "$height $want_h"; do
        read -r got want <<<"$pair"
        if [ "$got" -gt "$want" ] || [ $(((want - got) * 96)) -ge "$dpi" ]; then
          fail "$name at $dpi dpi: the outer size is ${width}x${height}, expected ${want_w}x${want_h} or less than a pixel of Qt's short"
        fi
      done
      stop_program
    done
  done
fi

# --- A window taller than the screen: as tall as the work area, scrolled ----
# (Under fluxbox on Linux: openbox at 2.5x leaves a few pixels of its own
# between the window and the screen's edges.)
tall_screens=("800x600 240" "640x480 240")
tall_wm=(fluxbox -rc "$HOME/.fluxbox/init")
if $windows; then
  prepare_wine_prefix "$work/wine" || exit 1
  tall_screens=("640x480 192" "640x480 240")
  tall_wm=(openbox --sm-disable)
fi
for screen in "${tall_screens[@]}"; do
  read -r size dpi <<<"$screen"
  session "$size" "$dpi" "${tall_wm[@]}"
  start_program
  read -r left top width height <<<"$(outer_rectangle "$WINDOW")"
  read -r cx cy cw ch <<<"$(client_rectangle "$WINDOW")"
  read -r _ area_top _ area_height <<<"$(work_area)"
  echo "on $size at $dpi dpi: outer $left,$top ${width}x${height}, client ${cw}x${ch}," \
    "work area from $area_top, $area_height high"
  on_work_area "on $size at $dpi dpi" "$left" "$top" "$width" "$height"
  # From the area's top to its bottom, less what Qt's rounded numbers of
  # the area leave unknown at each edge and a step of the device's
  # rounding, about a logical pixel each. (Under wine the window manager's
  # frame is thinner than the one Windows counts: the window starts lower,
  # where Windows puts its client area, and still reaches the bottom.)
  slack=$((3 * dpi / 96 + 1))
  $windows || [ $((top - area_top)) -le "$slack" ] ||
    fail "on $size at $dpi dpi the window starts at $top, the work area at $area_top"
  [ $((area_top + area_height - top - height)) -le "$slack" ] ||
    fail "on $size at $dpi dpi the window ends at $((top + height)), the work area at $((area_top + area_height))"
  # The controls reach 215 logical pixels down: a client area shorter than
  # that shows a vertical scroll bar along its right edge, one at least as
  # tall shows none.
  bar=$(ink_in $((cx + cw - 6)) $((cy + ch / 4)) 4 $((ch / 2)))
  needed=false
  [ $((ch * 96)) -lt $((215 * dpi)) ] && needed=true
  echo "on $size at $dpi dpi: a scroll bar is needed: $needed; inked pixels along the right edge: $bar"
  if $needed && [ "$bar" -eq 0 ]; then
    fail "on $size at $dpi dpi the client area is $ch high and shows no scroll bar"
  elif ! $needed && [ "$bar" -ne 0 ]; then
    fail "on $size at $dpi dpi the client area is $ch high, room for the controls, yet ink shows along its right edge"
  fi
  shot "$work/tall-${size}-${dpi}.png"
  stop_program
done

e2e_finish
