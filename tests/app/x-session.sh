# Sourced by the end-to-end tests: starts Xvfb with openbox on a free display
# and stops both when the sourcing script exits; helpers that wait for
# windows, each wait bounded, and that measure them.
#
# Environment: X_SESSION_FIRST_DISPLAY, the first of the display numbers the
# run may use (default 90), and X_SESSION_DISPLAYS, how many (default 20);
# X_SESSION_SCREEN, the screen's size and depth (default 1920x1080x24);
# X_SESSION_WM, the window manager's command (default openbox), and
# X_SESSION_WM_READY, a command that succeeds once it is ready (default:
# it has named itself the root's _NET_SUPPORTING_WM_CHECK).

# Window titles and xdotool's patterns are UTF-8: with no locale (or a
# non-UTF-8 one) Qt writes the legacy title in Latin-1 and xdotool's name
# search matches nothing. The session's programs get a UTF-8 locale of their
# own, whatever the caller's.
if [ "$(locale charmap 2>/dev/null)" != "UTF-8" ]; then
  export LC_ALL=C.UTF-8
fi

# fail_wait WHAT SECONDS: the report of a bounded wait that ran out.
fail_wait() {
  echo "timed out after $2 s: $1" >&2
  return 1
}

# wait_until SECONDS WHAT COMMAND...: runs COMMAND every tenth of a second
# until it succeeds; fails with "WHAT" named once SECONDS have passed.
wait_until() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || {
      fail_wait "$what" "$seconds"
      return 1
    }
    sleep 0.1
  done
}

# bounded SECONDS WHAT COMMAND...: runs COMMAND (an xdotool --sync call, say)
# for at most SECONDS; fails with "WHAT" named if it did not finish in time.
bounded() {
  local seconds=$1 what=$2 status=0
  shift 2
  timeout "$seconds" "$@" || status=$?
  if [ "$status" -eq 124 ]; then
    fail_wait "$what" "$seconds"
    return 1
  fi
  return "$status"
}

# The display numbers a run may use: X_SESSION_DISPLAYS of them (default
# 20) from X_SESSION_FIRST_DISPLAY on.
x_session_last_display() { echo $((${X_SESSION_FIRST_DISPLAY:-90} + ${X_SESSION_DISPLAYS:-20} - 1)); }

# display_is_free N: nothing claims display N on disk and no server answers
# on it (servers also listen on abstract sockets, shared beyond chroots).
display_is_free() {
  [ ! -e "/tmp/.X$1-lock" ] && [ ! -e "/tmp/.X11-unix/X$1" ] &&
    ! xdpyinfo -display ":$1" >/dev/null 2>&1
}

# server_is_ours: the X server on $DISPLAY is the one started as XVFB_PID.
# Another run may have claimed the same number a moment before: the server
# that answers is then that run's, ours has given up, and the lock file
# names the other.
server_is_ours() {
  local lock="/tmp/.X${DISPLAY#:}-lock"
  kill -0 "$XVFB_PID" 2>/dev/null && [ -r "$lock" ] &&
    [ "$(tr -d ' \n' <"$lock")" = "$XVFB_PID" ] && xdpyinfo >/dev/null 2>&1
}

# start_x_session [DISPLAY]: Xvfb and openbox on the first free display
# from DISPLAY (default X_SESSION_FIRST_DISPLAY) up to the run's last.
start_x_session() {
  local display=${1:-${X_SESSION_FIRST_DISPLAY:-90}} tries last
  local screen=${X_SESSION_SCREEN:-1920x1080x24}
  last=$(x_session_last_display)
  XVFB_PID=
  # Others start sessions at the same time: a display that looked free may
  # be taken before our server claims it, so a server that is not ours once
  # it answers moves us on to the next number.
  for tries in 1 2 3 4 5; do
    while [ "$display" -le "$last" ] && ! display_is_free "$display"; do
      display=$((display + 1))
    done
    [ "$display" -le "$last" ] || break
    export DISPLAY=":${display}"
    # -noreset: by default the server starts itself anew whenever its last
    # client leaves, refusing connections meanwhile, and the check that it
    # answers is such a client.
    Xvfb "$DISPLAY" -screen 0 "$screen" -nolisten tcp -noreset >/dev/null 2>&1 &
    XVFB_PID=$!
    if wait_until 10 "Xvfb of this run answering on $DISPLAY" server_is_ours; then
      break
    fi
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
    display=$((display + 1))
  done
  [ -n "${XVFB_PID:-}" ] || {
    echo "Xvfb did not start on a free display up to :$last (tried $tries)" >&2
    return 1
  }
  local wm=${X_SESSION_WM:-openbox --sm-disable}
  # shellcheck disable=SC2086 # the command and its arguments
  $wm >/dev/null 2>&1 &
  OPENBOX_PID=$!
  trap stop_x_session EXIT
  local ready="xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"
  ready=${X_SESSION_WM_READY:-$ready}
  wait_until 30 "${wm%% *} taking the window manager's part on $DISPLAY" sh -c "$ready" || {
    kill -0 "$OPENBOX_PID" 2>/dev/null || echo "${wm%% *} ended on $DISPLAY" >&2
    return 1
  }
}

# none_alive PID...: none of the processes runs.
none_alive() {
  local pid
  for pid; do
    ! kill -0 "$pid" 2>/dev/null || return 1
  done
}

# Ends the session's openbox and Xvfb, once: their process ids are let go
# of, so that a later call cannot end another process that has come to
# carry one of them.
stop_x_session() {
  local pids="${OPENBOX_PID:-} ${XVFB_PID:-}"
  # With no process id, wait would wait for every child of the caller's.
  if [ -n "${pids// /}" ]; then
    # shellcheck disable=SC2086 # one or two ids
    kill $pids 2>/dev/null || true
    # A window manager may hang on its way out (fluxbox, once its server
    # has gone): killed outright after a few seconds.
    # shellcheck disable=SC2086
    wait_until 5 "the X session's processes ($pids) ending" none_alive $pids ||
      kill -9 $pids 2>/dev/null || true
    # shellcheck disable=SC2086
    wait $pids 2>/dev/null || true
  fi
  OPENBOX_PID="" XVFB_PID=""
}

# visible_windows TITLE [PID]: the ids of the mapped windows of exactly that
# title, of that process if a PID is given, one a line.
visible_windows() {
  local title=$1 pid=${2:-}
  if [ -n "$pid" ]; then
    xdotool search --onlyvisible --pid "$pid" --name "^${title}\$" 2>/dev/null || true
  else
    xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null || true
  fi
}

# wait_for_window TITLE SECONDS [PID]: prints the id of the first mapped
# window of that title (of that process, if given) once there is one; fails
# naming the window if none is mapped within SECONDS.
wait_for_window() {
  local title=$1 seconds=$2 pid=${3:-} windows
  local deadline=$((SECONDS + seconds))
  while :; do
    windows=$(visible_windows "$title" "$pid")
    if [ -n "$windows" ]; then
      head -n 1 <<<"$windows"
      return 0
    fi
    if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then
      echo "the program (process $pid) ended before a window \"$title\" appeared" >&2
      return 1
    fi
    [ "$SECONDS" -lt "$deadline" ] || {
      fail_wait "no window \"$title\"${pid:+ of process $pid} appeared" "$seconds"
      return 1
    }
    sleep 0.1
  done
}

# wait_for_exit PID SECONDS: waits until the process has ended; fails if it
# is still running after SECONDS.
wait_for_exit() {
  wait_until "$2" "process $1 did not end" sh -c "! kill -0 $1"
}

# The client area's absolute position and size, as "x y width height".
# (xwininfo, not xdotool getwindowgeometry, which counts the frame twice
# under some window managers.)
client_rectangle() {
  xwininfo -id "$1" | awk '
    /Absolute upper-left X/ { x = $NF }
    /Absolute upper-left Y/ { y = $NF }
    /^  Width/ { w = $NF }
    /^  Height/ { h = $NF }
    END { print x, y, w, h }'
}

# The window's outer rectangle, frame included, as "left top width height".
outer_rectangle() {
  local x y w h l r t b
  read -r x y w h <<<"$(client_rectangle "$1")"
  read -r l r t b <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

# The number of pixels in a rectangle of the screen that are not the
# colour of its top-left pixel (the background).
ink_in() {
  local x=$1 y=$2 w=$3 h=$4 file
  file=$(mktemp --suffix=.png)
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$file"
  local background
  background=$(convert "$file" -format '%[pixel:p{0,0}]' info:)
  convert "$file" -fill black -opaque "$background" -fill white +opaque black -colorspace gray \
    -format '%[fx:round(mean*w*h)]' info:
  rm -f "$file"
}

# wait_for_increase SECONDS WHAT BEFORE COMMAND...: runs COMMAND, which
# prints a number, every tenth of a second until the number passes BEFORE;
# prints the last number read either way. Fails with "WHAT" named once
# SECONDS have passed.
wait_for_increase() {
  local seconds=$1 what=$2 before=$3 value deadline
  shift 3
  deadline=$((SECONDS + seconds))
  while :; do
    value=$("$@")
    if [ "$value" -gt "$before" ]; then
      echo "$value"
      return 0
    fi
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "$value"
      fail_wait "$what" "$seconds"
      return 1
    fi
    sleep 0.1
  done
}

# window_placed WINDOW: the window manager has placed WINDOW: its client
# rectangle reads the same twice, a tenth of a second apart.
window_placed() {
  local before
  before=$(client_rectangle "$1")
  sleep 0.1
  [ "$(client_rectangle "$1")" = "$before" ]
}

# window_settled WINDOW: WINDOW is placed and the program has painted it
# (its client area shows ink: the captions).
window_settled() {
  local x y w h
  window_placed "$1" || return 1
  read -r x y w h <<<"$(client_rectangle "$1")"
  [ "$(ink_in "$x" "$y" "$w" "$h")" -gt 0 ]
}

# start_weston DIRECTORY BACKEND: starts weston, its X11 back end in this X
# session (x11, so that xdotool reaches it) or with no output at all
# (headless), with a runtime directory under DIRECTORY, a plain background
# and no panel or animations (what changes on its output is the clients'),
# and waits until it serves its socket. Sets WESTON_PID, WESTON_RUNTIME,
# WESTON_SOCKET and, for x11, WESTON_WINDOW, the X window of its output.
start_weston() {
  local directory=$1 backend=$2
  WESTON_RUNTIME="$directory/weston-runtime"
  WESTON_SOCKET=wayland-test
  mkdir -p "$WESTON_RUNTIME" && chmod 700 "$WESTON_RUNTIME"
  printf '[core]\nidle-time=0\n[shell]\nbackground-color=0xff204060\npanel-position=none\n%s\n' \
    'animation=none
close-animation=none
startup-animation=none
focus-animation=none
locking=false' >"$directory/weston.ini"
  local options=(--backend=headless-backend.so)
  [ "$backend" = x11 ] && options=(--backend=x11-backend.so --width=800 --height=600)
  XDG_RUNTIME_DIR=$WESTON_RUNTIME weston "${options[@]}" --config="$directory/weston.ini" \
    --socket="$WESTON_SOCKET" --idle-time=0 >"$directory/weston.log" 2>&1 &
  WESTON_PID=$!
  wait_until 20 "weston serving $WESTON_RUNTIME/$WESTON_SOCKET" test -S "$WESTON_RUNTIME/$WESTON_SOCKET" || {
    tail -n 3 "$directory/weston.log" >&2
    return 1
  }
  WESTON_WINDOW=
  if [ "$backend" = x11 ]; then
    wait_until 20 "weston's window on $DISPLAY" sh -c \
      "xwininfo -root -tree | grep -q '\"Weston Compositor'" || return 1
    WESTON_WINDOW=$(xwininfo -root -tree | awk '/"Weston Compositor/ && !found { print $1; found = 1 }')
    # A fixed pause for its first frame: its background is plain, and a
    # frame not yet drawn is as plain.
    sleep 0.5
  fi
}

stop_weston() {
  [ -n "${WESTON_PID:-}" ] || return 0
  kill "$WESTON_PID" 2>/dev/null || true
  wait "$WESTON_PID" 2>/dev/null || true
  WESTON_PID=
}

# The bounding box ("WxH+X+Y") of what differs between two pictures.
changed_box() {
  local diff
  diff=$(mktemp --suffix=.png)
  compare -metric AE -fuzz 2% "$1" "$2" -compose src -highlight-color white \
    -lowlight-color black "$diff" 2>/dev/null || true
  convert "$diff" -format '%@' info: 2>/dev/null
  rm -f "$diff"
}

# wait_for_change BEFORE SHOT SIZE SECONDS: takes pictures with the command
# SHOT FILE until what changed since BEFORE is a box of SIZE ("WxH"); prints
# that box. Fails after SECONDS, printing the last change seen.
wait_for_change() {
  local before=$1 shot=$2 size=$3 seconds=$4 box="" now
  now=$(mktemp --suffix=.png)
  local deadline=$((SECONDS + seconds))
  while [ "$SECONDS" -lt "$deadline" ]; do
    "$shot" "$now"
    box=$(changed_box "$before" "$now")
    case $box in "$size"+*) rm -f "$now"; echo "$box"; return 0 ;; esac
    sleep 0.1
  done
  rm -f "$now"
  echo "$box"
  return 1
}

# window_has_the_keyboard WINDOW: WINDOW is the window manager's active
# window and holds the X input focus, which the keys the window manager
# binds (Alt+F4) need: a key pressed while the focus is nowhere goes to no
# one, the window manager's grab included.
window_has_the_keyboard() {
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] &&
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]
}

# close_with_alt_f4 WINDOW PID SECONDS: makes WINDOW the active window with
# the keyboard's focus, for the window manager closes the active one, presses
# Alt+F4 and waits for the process PID to end. Fails naming what did not happen; the caller reads the
# exit code with wait.
close_with_alt_f4() {
  local window=$1 pid=$2 seconds=$3
  bounded 10 "the window $window did not become active" \
    xdotool windowactivate --sync "$window" || return 1
  wait_until 10 "the window $window is not the active one with the keyboard's focus" \
    window_has_the_keyboard "$window" || {
    echo "active window $(xdotool getactivewindow 2>/dev/null), focus $(xdotool getwindowfocus 2>/dev/null)" >&2
    return 1
  }
  xdotool key --clearmodifiers alt+F4
  wait_for_exit "$pid" "$seconds" || {
    echo "after Alt+F4 to the active window $window, process $pid still runs" \
      "(its window $(xwininfo -id "$window" 2>/dev/null | awk '/Map State/ { print $3 }' || echo gone))" >&2
    print_backtrace "$pid"
    return 1
  }
}

# print_backtrace PID: where each thread of a process that should have
# ended waits, if gdb is at hand.
print_backtrace() {
  command -v gdb >/dev/null || return 0
  timeout 60 gdb -p "$1" -batch -ex 'thread apply all bt' 2>/dev/null | grep -E '^(Thread|#)' >&2 || true
}
