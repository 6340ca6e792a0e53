# Sourced by the end-to-end tests: starts Xvfb with openbox on a free display
# and stops both when the sourcing script exits; helpers that wait for
# windows, each wait bounded, and that measure them.
#
# Environment: X_SESSION_FIRST_DISPLAY, the first display number to try
# when start_x_session is given none (default 90); X_SESSION_SCREEN, the
# screen's size and depth (default 1920x1080x24).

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

start_x_session() {
  local display=${1:-${X_SESSION_FIRST_DISPLAY:-90}} tries
  local screen=${X_SESSION_SCREEN:-1920x1080x24}
  # Others start sessions at the same time: a display that looked free may
  # be taken before our server claims it, so a server that fails to start
  # moves on to the next number.
  for tries in 1 2 3 4 5; do
    # A display is free when nothing claims it on disk and no server
    # answers on it (servers also listen on abstract sockets, shared beyond
    # chroots).
    while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ] ||
      xdpyinfo -display ":${display}" >/dev/null 2>&1; do
      display=$((display + 1))
    done
    export DISPLAY=":${display}"
    Xvfb "$DISPLAY" -screen 0 "$screen" -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    if wait_until 10 "Xvfb answering on $DISPLAY" xdpyinfo; then
      break
    fi
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
    display=$((display + 1))
  done
  [ -n "${XVFB_PID:-}" ] || {
    echo "Xvfb did not start (tried $tries displays)" >&2
    return 1
  }
  openbox --sm-disable >/dev/null 2>&1 &
  OPENBOX_PID=$!
  trap stop_x_session EXIT
  # openbox is ready once it has claimed the window manager selection.
  wait_until 10 "openbox taking the window manager's part on $DISPLAY" \
    sh -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"
}

stop_x_session() {
  kill "${OPENBOX_PID:-}" "${XVFB_PID:-}" 2>/dev/null || true
  wait "${OPENBOX_PID:-}" "${XVFB_PID:-}" 2>/dev/null || true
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
