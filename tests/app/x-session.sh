# Sourced by the end-to-end tests: starts Xvfb with openbox on a free display
# and stops both when the sourcing script exits.

start_x_session() {
  local display=${1:-90}
  # A display is free when nothing claims it on disk and no server answers
  # on it (servers also listen on abstract sockets, shared beyond chroots).
  while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ] ||
    xdpyinfo -display ":${display}" >/dev/null 2>&1; do
    display=$((display + 1))
  done
  export DISPLAY=":${display}"
  Xvfb "$DISPLAY" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
  done
  xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start on $DISPLAY" >&2; return 1; }
  openbox >/dev/null 2>&1 &
  OPENBOX_PID=$!
  # openbox is ready once it has claimed the window manager selection.
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  trap stop_x_session EXIT
}

stop_x_session() {
  kill "${OPENBOX_PID:-}" "${XVFB_PID:-}" 2>/dev/null || true
  wait "${OPENBOX_PID:-}" "${XVFB_PID:-}" 2>/dev/null || true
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
