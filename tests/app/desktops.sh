#!/usr/bin/env bash
# The installed program on the desktops users have, beyond the reference
# one: small screens (also at 120 and 144 dpi), a pixel density of 144 dpi,
# densities and scales no screen has, a dark and (Linux) a mid-grey colour
# scheme and one changed while the program runs, the keyboard after Tab, clicks
# and minimising, and (Linux) Qt's own scaling settings at 144 dpi, a screen
# of 72 dpi and Wayland.
#
# Usage: tests/app/desktops.sh PROGRAM [SCREENSHOT_144]
# PROGRAM is the installed executable, or "wine .../optimization.exe" for the
# Windows build, which then runs in a wine prefix of this script's own, with
# LogPixels set to each density, and is also started with "start /max".
# SCREENSHOT_144, if given, receives the window at 144 dpi after one press.
# DENSITY_TEST, if set (Windows), names the main window's density test
# (ui_density_tests.exe), run at 120, 144 and 192 dpi.
# SCREENSHOT_DIR, if set (Linux), receives the windows under Qt's scaling
# settings (qt-*.png).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=e2e-preamble.sh
. "$here/e2e-preamble.sh"

e2e_program "$1"
screenshot_144=${2:-}
work=$(mktemp -d)
windows=$under_wine
run=(env)
if $windows; then
  run=(wine)
fi
PROGRAM_PID=
sessions=0

cleanup() {
  set +e
  [ -n "$PROGRAM_PID" ] && kill "$PROGRAM_PID" 2>/dev/null
  stop_weston
  $windows && stop_wine
  stop_x_session
  rm -rf "$work"
}

# A session on a screen of SIZE at DPI dots per inch.
desktop_session() {
  local size=$1 dpi=$2
  # Wine's desktop process belongs to the session before: ended with it.
  $windows && stop_wine
  stop_x_session
  # Each session on another display number than the last, round the run's
  # own: a server started at once on the number the last one let go of may
  # meet what is left of it. One that does not come up is tried once more,
  # further on.
  sessions=$((sessions + 1))
  local display=$((${X_SESSION_FIRST_DISPLAY:-90} + 2 * sessions % (${X_SESSION_DISPLAYS:-20} - 1)))
  if ! X_SESSION_SCREEN="${size}x24" start_x_session "$display"; then
    stop_x_session
    X_SESSION_SCREEN="${size}x24" start_x_session $((display + 1)) || exit 1
  fi
  trap cleanup EXIT
  # Qt takes the density from Xft.dpi, as desktops set it; Windows from
  # LogPixels.
  echo "Xft.dpi: $dpi" | xrdb -merge
  if $windows; then
    set_wine_registry 'HKCU\Control Panel\Desktop' LogPixels REG_DWORD "$dpi" || exit 1
  fi
}

# Waits for the program's window (under wine it belongs to another process
# than the one started), placed by the window manager and painted.
await_window() {
  local owner=$PROGRAM_PID
  $windows && owner=
  WINDOW=$(wait_for_window "$title" 60 "$owner") || {
    cat "$work/program.log" >&2
    exit 1
  }
  wait_until 20 "the window placed and painted" window_settled "$WINDOW" || exit 1
}

start_program() {
  "${run[@]}" "$program" >"$work/program.log" 2>&1 </dev/null &
  PROGRAM_PID=$!
  await_window
}

close_program() {
  if ! close_with_alt_f4 "$WINDOW" "$PROGRAM_PID" 20; then
    fail "Alt+F4 did not end the program"
    kill "$PROGRAM_PID" 2>/dev/null || true
  fi
  local code=0
  wait "$PROGRAM_PID" || code=$?
  PROGRAM_PID=
  [ "$code" -eq 0 ] || fail "exit code $code after Alt+F4, expected 0"
}

# Inked pixels right of the design captions, in client pixels scaled by
# SCALE (percent): the digits the presses appended.
digits_ink() {
  local scale=${1:-100} x y w _
  read -r x y w _ <<<"$(client_rectangle "$WINDOW")"
  local left=$(((16 + 88) * scale / 100))
  ink_in $((x + left)) $((y + 72 * scale / 100)) $((w - left)) $(((192 + 23 - 72) * scale / 100))
}

# Runs a key or click (the arguments, given to xdotool) and expects it to
# press the button: more digits than before.
expect_press() {
  local what=$1
  shift
  local before after
  before=$(digits_ink)
  xdotool "$@"
  # A press shows as more ink in the captions, within 10 s however busy
  # the machine, and is over once the ink stays the same; a key that
  # pressed nothing leaves it as it was.
  local deadline=$((SECONDS + 10)) previous=-1
  after=$(digits_ink)
  while [ "$after" -le "$before" ] && [ "$SECONDS" -lt "$deadline" ]; do
    sleep 0.1
    after=$(digits_ink)
  done
  while [ "$after" -gt "$before" ] && [ "$after" -ne "$previous" ] && [ "$SECONDS" -lt "$deadline" ]; do
    previous=$after
    sleep 0.1
    after=$(digits_ink)
  done
  if [ "$after" -gt "$before" ]; then
    echo "$what pressed the button (ink $before -> $after)"
  else
    fail "$what did not press the button (ink $before -> $after)"
  fi
}

# The WCAG 2 contrast of the darkest and lightest pixels in a rectangle.
contrast_in() {
  local x=$1 y=$2 w=$3 h=$4 file="$work/contrast.png"
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$file"
  local dark light
  dark=$(convert "$file" -colorspace gray -format '%[fx:minima.r]' info:)
  light=$(convert "$file" -colorspace gray -format '%[fx:maxima.r]' info:)
  # Gray levels of sRGB pixels: linearised before the ratio.
  awk -v a="$dark" -v b="$light" 'function lin(v) { return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ^ 2.4 }
    BEGIN { printf "%.2f\n", (lin(b) + 0.05) / (lin(a) + 0.05) }'
}

trap cleanup EXIT
if $windows; then
  prepare_wine_prefix "$work/wine" || exit 1
fi

# --- a 1024x768 screen: the window opens wholly on it --------------------------
desktop_session 1024x768 96
start_program
read -r left top width height <<<"$(outer_rectangle "$WINDOW")"
echo "on 1024x768: outer rectangle $left,$top ${width}x${height}"
if [ "$left" -lt 0 ] || [ "$top" -lt 0 ] || [ $((left + width)) -gt 1024 ] ||
  [ $((top + height)) -gt 768 ]; then
  fail "the window $left,$top ${width}x${height} is not wholly on the 1024x768 screen"
fi
# Moved left only, by the least distance: its right edge on the screen's.
# (Under wine the window manager's frame is thinner than the one Windows
# measures the outer rectangle by: a few pixels inside it.)
slack=0
if $windows; then slack=8; fi
right_gap=$((1024 - left - width))
top_gap=$((top - 171))
if [ "$right_gap" -gt "$slack" ] || [ "${top_gap#-}" -gt "$slack" ]; then
  fail "the window's right edge and top are $((left + width)),$top, expected 1024,171"
fi
read -r _ _ client96_width client96_height <<<"$(client_rectangle "$WINDOW")"

# --- the keyboard always reaches the button ----------------------------------
read -r cx cy _ _ <<<"$(client_rectangle "$WINDOW")"
expect_press "Tab, then Enter" key --clearmodifiers Tab Return
xdotool mousemove --sync $((cx + 16 + 20)) $((cy + 72 + 10)) click 1
expect_press "a click on a label, then Enter" key --clearmodifiers Return
xdotool mousemove --sync $((cx + 150)) $((cy + 240)) click 1
expect_press "a click on the background, then Space" key --clearmodifiers space
expect_press "keypad Enter" key --clearmodifiers KP_Enter
xdotool windowminimize --sync "$WINDOW"
xdotool windowactivate --sync "$WINDOW"
wait_until 10 "the restored window $WINDOW has the keyboard's focus" \
  window_has_the_keyboard "$WINDOW" || fail "the restored window did not get the keyboard"
expect_press "minimise, restore, then Enter" key --clearmodifiers Return
close_program

# --- small screens at 120 and 144 dpi: every device pixel on the screen ------
# The designed place is off each screen's right edge; at these densities a
# logical position rounds to a device one, and the window as drawn must
# still lie inside the area left to windows, its right edge near the edge.
small_screens=("640x480 120" "800x600 144" "1024x768 144")
$windows && small_screens=("1024x768 144" "640x480 144" "800x600 120")
for screen in "${small_screens[@]}"; do
  read -r size dpi <<<"$screen"
  desktop_session "$size" "$dpi"
  start_program
  read -r left top width height <<<"$(outer_rectangle "$WINDOW")"
  read -r area_left area_top area_width area_height \
    <<<"$(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g' | cut -d' ' -f1-4)"
  right=$((left + width))
  bottom=$((top + height))
  echo "on $size at $dpi dpi: outer rectangle $left,$top to $right,$bottom," \
    "work area $area_left,$area_top ${area_width}x${area_height}"
  if [ "$left" -lt "$area_left" ] || [ "$top" -lt "$area_top" ] ||
    [ "$right" -gt $((area_left + area_width)) ] || [ "$bottom" -gt $((area_top + area_height)) ]; then
    fail "on $size at $dpi dpi the window $left,$top to $right,$bottom passes the work area's edge"
  fi
  # Short of the right edge by less than a logical pixel's step (and the
  # pixel Qt's rounded area leaves unknown), or by wine's thinner frame.
  slack=3
  if $windows; then slack=10; fi
  [ $((area_left + area_width - right)) -le "$slack" ] ||
    fail "on $size at $dpi dpi the right edge is $right, more than $slack from the work area's"
  close_program
done

# --- 144 dpi: 186x271 logical pixels, 279x407 device pixels, all in view -----
desktop_session 1920x1080 144
start_program
read -r left top width height <<<"$(outer_rectangle "$WINDOW")"
echo "at 144 dpi: outer rectangle $left,$top ${width}x${height}"
if ! $windows; then
  # The window manager's frame is drawn in device pixels, the rest scaled.
  if [ $((width - 279)) -lt -2 ] || [ $((width - 279)) -gt 2 ] ||
    [ $((height - 407)) -lt -2 ] || [ $((height - 407)) -gt 2 ]; then
    fail "at 144 dpi the window is ${width}x${height}, expected about 279x407"
  fi
else
  # Windows sizes the outer rectangle by its own frame, which grows with the
  # density, and the window manager draws another: the client area is what
  # must grow by half, as at 96 dpi times 1.5 (within 5 %).
  read -r _ _ client_width client_height <<<"$(client_rectangle "$WINDOW")"
  echo "at 144 dpi: client area ${client_width}x${client_height}, at 96 dpi ${client96_width}x${client96_height}"
  for pair in "$client_width $client96_width" "$client_height $client96_height"; do
    read -r now before <<<"$pair"
    if [ $((now * 100)) -lt $((before * 150 * 95 / 100)) ] ||
      [ $((now * 100)) -gt $((before * 150 * 105 / 100)) ]; then
      fail "at 144 dpi the client area is ${client_width}x${client_height}, not 1.5 times ${client96_width}x${client96_height}"
    fi
  done
fi
before=$(digits_ink 150)
[ "$before" -eq 0 ] || fail "at 144 dpi $before inked pixels right of the captions before a press"
read -r cx cy _ _ <<<"$(client_rectangle "$WINDOW")"
# "Всего:", which a window too small for its controls at this density
# would scroll out of view, shows where it was designed to.
[ "$(ink_in $((cx + 24)) $((cy + 192 * 3 / 2)) 60 $((23 * 3 / 2)))" -gt 0 ] ||
  fail "at 144 dpi the last label does not show"
xdotool mousemove --sync $((cx + (16 + 68) * 3 / 2)) $((cy + (16 + 20) * 3 / 2)) click 1
after=$(wait_for_increase 10 "a click widening the labels at 144 dpi" "$before" digits_ink 150 || true)
[ "$after" -gt 0 ] || fail "at 144 dpi a click did not widen the labels"
echo "at 144 dpi a click widened the labels (ink $before -> $after)"
if [ -n "$screenshot_144" ]; then
  import -window root -crop "${width}x${height}+${left}+${top}" +repage -strip \
    -define png:exclude-chunks=date,time "$screenshot_144"
fi
close_program

# --- Qt's own scaling settings: one scale for the whole form ----------------
# However much of the density Qt takes as its device pixel ratio (all of it
# by default, none with its scaling off, 1 or 2 after rounding), the window,
# its controls and its fonts all grow by the density over 96: the same
# picture as with Qt's usual settings, the whole button caption and all
# four labels in view, no scroll bar. At 72 dpi all of it shrinks alike.
if ! $windows; then
  # The dark pixels' bounding box in a rectangle of the screen, as
  # "width height left top" relative to it (0 0 0 0 when there are none).
  ink_box() {
    local x=$1 y=$2 w=$3 h=$4 file="$work/box.png" box
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$file"
    box=$(convert "$file" -colorspace gray -threshold 50% -negate -format '%@' info: 2>/dev/null)
    case $box in 0x0* | "") echo "0 0 0 0" ;; *) IFS='x+' read -r bw bh bx by <<<"$box"; echo "$bw $bh $bx $by" ;; esac
  }
  # Checks the window at DPI under SETTING against the design scaled by
  # DPI/96, and keeps its picture as NAME.png; sets CAPTION_WIDTH to the
  # button caption's ink width.
  scaling_case() {
    local dpi=$1 setting=$2 name=$3 cx cy cw ch left top width height
    desktop_session 1920x1080 "$dpi"
    if [ "$setting" = usual ]; then start_program; else
      run=(env "$setting")
      start_program
      run=(env)
    fi
    read -r left top width height <<<"$(outer_rectangle "$WINDOW")"
    read -r cx cy cw ch <<<"$(client_rectangle "$WINDOW")"
    import -window root -crop "${width}x${height}+${left}+${top}" +repage -strip \
      -define png:exclude-chunks=date,time "$work/$name.png"
    local want_w=$(((186 * dpi + 48) / 96)) want_h=$(((271 * dpi + 48) / 96))
    echo "$name: outer ${width}x${height} (expected about ${want_w}x${want_h}), client ${cw}x${ch}"
    if [ $((width - want_w)) -lt -2 ] || [ $((width - want_w)) -gt 2 ] ||
      [ $((height - want_h)) -lt -2 ] || [ $((height - want_h)) -gt 2 ]; then
      fail "$name: the window is ${width}x${height}, expected about ${want_w}x${want_h}"
    fi
    # Each label's design caption, where the design puts it at this density.
    local row
    for row in 72 112 152 192; do
      read -r bw _ bx _ <<<"$(ink_box $((cx + 16 * dpi / 96)) $((cy + row * dpi / 96)) \
        $((90 * dpi / 96)) $((23 * dpi / 96)))"
      if [ "$bw" -lt $((50 * dpi / 96)) ] || [ "$bx" -gt $((4 * dpi / 96)) ]; then
        fail "$name: the label at row $row shows ink ${bw} wide from $bx, not its caption"
      fi
    done
    # No scroll bar: nothing drawn along the client area's right and bottom.
    if [ "$(ink_box $((cx + cw - 8)) $((cy + ch / 2)) 8 $((ch / 2)) | cut -d' ' -f1)" -ne 0 ]; then
      fail "$name: a vertical scroll bar shows"
    fi
    # The button's caption: its ink within the button, a border's width in.
    local inset=$((4 * dpi / 96)) bw bh bx by
    read -r bw bh bx by <<<"$(ink_box $((cx + 16 * dpi / 96 + inset)) $((cy + 16 * dpi / 96 + inset)) \
      $((137 * dpi / 96 - 2 * inset)) $((41 * dpi / 96 - 2 * inset)))"
    close_program
    CAPTION_WIDTH=$bw
  }
  scaling_case 144 usual qt-usual-144
  reference=$CAPTION_WIDTH
  echo "144 dpi, Qt's usual settings: the button's caption ${reference} pixels wide"
  for setting in QT_ENABLE_HIGHDPI_SCALING=0 QT_SCALE_FACTOR_ROUNDING_POLICY=RoundPreferFloor \
    QT_SCALE_FACTOR_ROUNDING_POLICY=Round; do
    scaling_case 144 "$setting" "qt-${setting#*=}-144"
    caption=$CAPTION_WIDTH
    echo "144 dpi, $setting: the button's caption $caption pixels wide"
    if [ $((caption - reference)) -lt -3 ] || [ $((caption - reference)) -gt 3 ]; then
      fail "144 dpi, $setting: the button's caption is $caption pixels wide, with Qt's usual settings $reference"
    fi
  done
  scaling_case 72 usual qt-usual-72
  caption=$CAPTION_WIDTH
  echo "72 dpi: the button's caption $caption pixels wide"
  if [ $((caption * 2 - reference)) -lt -4 ] || [ $((caption * 2 - reference)) -gt 4 ]; then
    fail "72 dpi: the button's caption is $caption pixels wide, not half of $reference at 144 dpi"
  fi
  if [ -n "${SCREENSHOT_DIR:-}" ]; then
    cp "$work"/qt-*.png "$SCREENSHOT_DIR"/
  fi
fi

# --- Windows: the starter's show command, and the layer at each density ------
if $windows; then
  desktop_session 1920x1080 96
  wine start /max /wait /unix "$program" >"$work/program.log" 2>&1 </dev/null &
  PROGRAM_PID=$!
  await_window
  state=$(xprop -id "$WINDOW" _NET_WM_STATE)
  echo "started with start /max: $state"
  if ! grep -q '_NET_WM_STATE_MAXIMIZED_HORZ' <<<"$state" ||
    ! grep -q '_NET_WM_STATE_MAXIMIZED_VERT' <<<"$state"; then
    fail "started with start /max, the window is not maximised ($state)"
  fi
  close_program

  # The layer's density test, if the caller names it, under each LogPixels.
  if [ -n "${DENSITY_TEST:-}" ]; then
    for dpi in 120 144 192; do
      desktop_session 1920x1080 "$dpi"
      if OPTIMIZATION_TEST_DPI=$dpi timeout 120 wine "$DENSITY_TEST" >"$work/density.log" 2>&1; then
        echo "the main window's density test passed at $dpi dpi"
      else
        fail "the main window's density test failed at $dpi dpi: $(grep -A3 Failure "$work/density.log" | head -n 12)"
      fi
    done
  fi
fi

# --- densities and scales no screen has ----------------------------------
# Each is set aside with one line that names it, and the window opens
# within seconds at 96 dpi's size, without the program's memory growing
# past what a window of that size needs.
absurd_scales=("100000 Xft.dpi" "1 Xft.dpi" "96 QT_FONT_DPI=100000"
  "96 QT_SCREEN_SCALE_FACTORS=1e9" "96 QT_SCREEN_SCALE_FACTORS=0.0001" "96 QT_SCALE_FACTOR=0.0625")
$windows && absurd_scales=("100000 LogPixels" "1 LogPixels")
for absurd in "${absurd_scales[@]}"; do
  read -r dpi setting <<<"$absurd"
  desktop_session 1920x1080 "$dpi"
  # What the program names, and the line it writes.
  case $setting in
  *=*) named=$setting line="${setting%%=*}=\"${setting#*=}\" ignored" ;;
  Xft.dpi) named="Xft.dpi: $dpi" line="Xft.dpi \"$dpi\" ignored" ;;
  *) named="LogPixels $dpi" line="density of $dpi dots per inch (LogPixels) ignored" ;;
  esac
  # Bounded, so that a program that grows does not take the machine with it
  # (wine reserves its address space beforehand: it runs unbounded).
  if $windows; then
    "${run[@]}" "$program" >"$work/program.log" 2>&1 </dev/null &
  else
    (
      ulimit -v 4000000
      case $setting in *=*) export "${setting?}" ;; esac
      exec "$program"
    ) >"$work/program.log" 2>&1 </dev/null &
  fi
  PROGRAM_PID=$!
  owner=$PROGRAM_PID
  $windows && owner=
  if ! WINDOW=$(wait_for_window "$title" 20 "$owner"); then
    fail "$named: no window within 20 s: $(tail -n 3 "$work/program.log")"
    kill "$PROGRAM_PID" 2>/dev/null || true
    wait "$PROGRAM_PID" 2>/dev/null || true
    PROGRAM_PID=
    continue
  fi
  # Painted as well as placed before Alt+F4 goes to it, as elsewhere. (Under
  # wine at 100000 dpi wine's own frame leaves the client no room to paint.)
  settled=window_settled
  $windows && settled=window_placed
  wait_until 10 "$named: the window placed and painted" "$settled" "$WINDOW" || true
  read -r _ _ width height <<<"$(outer_rectangle "$WINDOW")"
  resident=$(ps -o rss= -p "$(xdotool getwindowpid "$WINDOW")" | tr -d ' ')
  lines=$(grep -c 'ignored' "$work/program.log" || true)
  echo "$named: window ${width}x${height}, ${resident} KiB resident; $(grep ignored "$work/program.log" || true)"
  [ "$lines" -eq 1 ] && grep -qF "$line" "$work/program.log" ||
    fail "$named: not one line saying: ... $line ..."
  # 96 dpi's outer size, give or take the window manager's rounding. (Under
  # wine the frame, its caption and its least size are wine's own, drawn at
  # the LogPixels set: at 100000 they take the whole window.)
  if ! $windows && { [ $((width - 186)) -lt -2 ] || [ $((width - 186)) -gt 2 ] ||
    [ $((height - 271)) -lt -2 ] || [ $((height - 271)) -gt 2 ]; }; then
    fail "$named: the window is ${width}x${height}, expected about 186x271"
  fi
  [ "${resident:-0}" -lt 400000 ] || fail "$named: ${resident} KiB resident, more than 400 MB"
  close_program
done

# --- a dark colour scheme: the labels' black gives way to the scheme's text ---
if ! $windows; then
  desktop_session 1920x1080 96
  mkdir -p "$work/config/qt6ct"
  printf '[Appearance]\ncolor_scheme_path=%s\ncustom_palette=true\nstyle=Fusion\n' \
    /usr/share/qt6ct/colors/darker.conf >"$work/config/qt6ct/qt6ct.conf"
  XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORMTHEME=qt6ct start_program
  read -r cx cy _ _ <<<"$(client_rectangle "$WINDOW")"
  import -window root -crop "1x1+$((cx + 150))+$((cy + 240))" +repage "$work/background.png"
  background=$(convert "$work/background.png" -format '%[pixel:p{0,0}]' info:)
  ratio=$(contrast_in $((cx + 16)) $((cy + 72)) 85 23)
  echo "dark scheme (background $background): \"1 способ:\" at a contrast of $ratio:1"
  awk -v r="$ratio" 'BEGIN { exit !(r >= 4.5) }' ||
    fail "under a dark scheme the label reads at $ratio:1, below 4.5:1"
  close_program
fi

# --- a mid-grey scheme: each text judged on the surface painted under it -----
# Window and button #707070 with white text: white reads on the window
# (4.95:1), but Fusion paints the button's face lighter, where the
# caption's own black reads and white would not.
if ! $windows; then
  desktop_session 1920x1080 96
  grey='#ff707070'
  colours="#ffffffff, $grey, #ffa0a0a0, #ff888888, #ff383838, #ff505050, #ffffffff, #ffffffff"
  colours+=", #ffffffff, #ff606060, $grey, #ff000000, #ff30609a, #ffffffff, #ff80b0ff"
  colours+=", #ffc080ff, #ff686868, #ff000000, $grey, #ffffffff, #80ffffff"
  printf '[ColorScheme]\nactive_colors=%s\ndisabled_colors=%s\ninactive_colors=%s\n' \
    "$colours" "$colours" "$colours" >"$work/mid-grey.conf"
  mkdir -p "$work/config/qt6ct"
  printf '[Appearance]\ncolor_scheme_path=%s\ncustom_palette=true\nstyle=Fusion\n' \
    "$work/mid-grey.conf" >"$work/config/qt6ct/qt6ct.conf"
  XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORMTHEME=qt6ct start_program
  read -r cx cy _ _ <<<"$(client_rectangle "$WINDOW")"
  label=$(contrast_in $((cx + 16)) $((cy + 72)) 85 23)
  # Inside the button's outline and focus frame: the face, the commonest
  # grey there, and the caption, whichever extreme stands out from it more.
  import -window root -crop "$((137 - 12))x$((41 - 12))+$((cx + 16 + 6))+$((cy + 16 + 6))" \
    +repage -colorspace gray "$work/face.png"
  # Every line of the histogram is read: a reader that stops at the first
  # (head) may end before the writer has written the rest, which under
  # pipefail fails the run when the machine is busy.
  face=$(convert "$work/face.png" -format %c histogram:info: | awk '
    $1 + 0 > most && match($0, /#[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]/) {
      most = $1 + 0; face = substr($0, RSTART, RLENGTH) }
    END { print face }')
  button=$(awk -v f="$((16#${face:1:2}))" \
    -v a="$(convert "$work/face.png" -format '%[fx:minima.r]' info:)" \
    -v b="$(convert "$work/face.png" -format '%[fx:maxima.r]' info:)" '
    function lin(v) { return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ^ 2.4 }
    function ratio(x, y) { x = lin(x) + 0.05; y = lin(y) + 0.05; return x > y ? x / y : y / x }
    BEGIN { f /= 255; r = ratio(f, a); if (ratio(f, b) > r) r = ratio(f, b); printf "%.2f\n", r }')
  echo "mid-grey scheme: \"1 способ:\" at $label:1; the button's caption on its face $face at $button:1"
  for pair in "the label:$label" "the button's caption:$button"; do
    awk -v r="${pair#*:}" 'BEGIN { exit !(r >= 4.5) }' ||
      fail "under a mid-grey scheme ${pair%%:*} reads at ${pair#*:}:1, below 4.5:1"
  done
  close_program
fi

# --- a colour scheme changed while the program runs --------------------------
# qt6ct reads its configuration again when the file is replaced by a
# rename, as its own dialog saves it. After each change the whole client
# area shows the new button face, between the controls as beside them, and
# the labels read on it; also after a press and after minimising.
if ! $windows; then
  desktop_session 1920x1080 96
  mkdir -p "$work/config/qt6ct"
  use_scheme() {
    printf '[Appearance]\ncolor_scheme_path=/usr/share/qt6ct/colors/%s.conf\ncustom_palette=true\nstyle=Fusion\n' \
      "$1" >"$work/config/qt6ct/qt6ct.conf.new"
    mv "$work/config/qt6ct/qt6ct.conf.new" "$work/config/qt6ct/qt6ct.conf"
  }
  # The scheme's button face, the second of its active colours, as
  # "red,green,blue".
  face_of() {
    local rgb
    rgb=$(sed -n 's/^active_colors=[^,]*, *#ff\([0-9a-fA-F]\{6\}\).*/\1/p' \
      "/usr/share/qt6ct/colors/$1.conf")
    echo "$((16#${rgb:0:2})),$((16#${rgb:2:2})),$((16#${rgb:4:2}))"
  }
  pixel_at() {
    import -window root -crop "1x1+$1+$2" +repage "$work/pixel.png"
    convert "$work/pixel.png" -format '%[fx:round(255*r)],%[fx:round(255*g)],%[fx:round(255*b)]' info:
  }
  background_is() { [ "$(pixel_at "${beside[@]}")" = "$1" ]; }
  between_is() { [ "$(pixel_at "${inside[@]}")" = "$1" ]; }
  use_scheme darker
  XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORMTHEME=qt6ct start_program
  read -r cx cy cw ch <<<"$(client_rectangle "$WINDOW")"
  xdotool mousemove --sync $((cx + 84)) $((cy + 36)) click 1
  # Right of the first label, inside the area the controls cover; and below
  # the last label, beside it.
  inside=($((cx + 130)) $((cy + 100)))
  beside=($((cx + 170)) $((cy + 240)))
  for scheme in airy darker airy; do
    use_scheme "$scheme"
    face=$(face_of "$scheme")
    wait_until 30 "the window's background turning $scheme's button face ($face)" \
      background_is "$face" ||
      fail "switched to $scheme: the background is $(pixel_at "${beside[@]}"), not $face"
    if [ "$scheme" = darker ]; then
      xdotool windowminimize --sync "$WINDOW"
      xdotool windowactivate --sync "$WINDOW"
      wait_until 10 "the restored window painted in $scheme's face" between_is "$face" || true
    fi
    import -window root -crop "${cw}x${ch}+${cx}+${cy}" +repage "$work/scheme-$scheme.png"
    between=$(pixel_at "${inside[@]}")
    [ "$between" = "$face" ] ||
      fail "switched to $scheme: between the controls $between, beside them $face"
    ratio=$(contrast_in $((cx + 16)) $((cy + 72)) 85 23)
    echo "switched to $scheme: background $face beside the controls, $between between them;" \
      "\"1 способ:20\" at $ratio:1"
    awk -v r="$ratio" 'BEGIN { exit !(r >= 4.5) }' ||
      fail "switched to $scheme: the label reads at $ratio:1, below 4.5:1"
  done
  if [ -n "${SCREENSHOT_DIR:-}" ]; then
    cp "$work"/scheme-*.png "$SCREENSHOT_DIR"/
  fi
  close_program
fi

# --- Wayland: weston (its X11 back end, so that xdotool reaches it) --------
# The compositor places the window; its size must hold, and it takes
# clicks, Enter and Space and closes with exit code 0.
if ! $windows; then
  desktop_session 1920x1080 96
  if ! start_weston "$work" x11; then
    fail "weston did not start: $(tail -n 3 "$work/weston.log")"
  else
    read -r wx wy ww wh <<<"$(client_rectangle "$WESTON_WINDOW")"
    # A click at a point of weston's output. weston takes the pointer's
    # place from motion within its window: into a corner first, then on.
    # Fixed pauses: weston reads the motion from its X window on its own
    # time, and shows nothing that says it has.
    weston_click() {
      xdotool mousemove --sync $((wx + 1)) $((wy + 1))
      sleep 0.2
      xdotool mousemove --sync $((wx + $1)) $((wy + $2))
      sleep 0.2
      xdotool click 1
    }
    weston_shot() { import -window root -crop "${ww}x${wh}+${wx}+${wy}" +repage "$1"; }
    # The pointer waits in the output's top-left corner, drawn there before
    # the picture to compare with is taken: a fixed pause, for a picture
    # without the pointer yet looks as settled as one with it.
    xdotool mousemove --sync "$wx" "$wy"
    sleep 0.5
    weston_shot "$work/empty.png"
    XDG_RUNTIME_DIR=$WESTON_RUNTIME WAYLAND_DISPLAY=$WESTON_SOCKET QT_QPA_PLATFORM=wayland \
      WAYLAND_DEBUG=client "$program" >"$work/program.log" 2>&1 </dev/null &
    PROGRAM_PID=$!
    # The window is what changed on the compositor's output.
    box=$(wait_for_change "$work/empty.png" weston_shot 186x271 30) ||
      fail "on weston no 186x271 window showed within 30 s (what changed: ${box:-nothing})"
    echo "on weston: the window's picture ${box:-not found}"
    # The size the program gave its window, decorations included.
    geometry=$(grep -o 'set_window_geometry([^)]*)' "$work/program.log" | tail -n 1 || true)
    [ "$geometry" = "set_window_geometry(0, 0, 186, 271)" ] ||
      fail "on weston the window's geometry is '${geometry:-never set}', expected 186x271"
    # A dock puts the window under the launcher its app_id names.
    app_id=$(sed -n 's/.*set_app_id("\([^"]*\)").*/\1/p' "$work/program.log" | tail -n 1)
    entry=$(find "$(dirname "$program")/../share/applications" -name '*.desktop' 2>/dev/null | head -n 1)
    [ -n "$entry" ] && [ "$app_id.desktop" = "$(basename "$entry")" ] ||
      fail "on weston the window's app_id is '${app_id:-never set}'; the desktop entry is '${entry:-not installed}'"
    case $box in
    186x271+*)
      IFS="x+" read -r bw _ bx by <<<"$box"
      # Qt draws the decorations: a title bar of about 30 pixels and thin
      # edges. The label rows right of the captions, and the button:
      rows="$((bw - 3 - 104))x$((215 - 72))+$((wx + bx + 3 + 104))+$((wy + by + 30 + 72))"
      rows_ink() { import -window root -crop "$rows" +repage "$work/rows.png"
        convert "$work/rows.png" -colorspace gray -threshold 50% -negate \
          -format '%[fx:round(mean*w*h)]' info:; }
      before=$(rows_ink)
      weston_click $((bx + 3 + 84)) $((by + 30 + 36))
      after_click=$(wait_for_increase 10 "a click on weston" "$before" rows_ink || true)
      xdotool key --clearmodifiers Return
      after_enter=$(wait_for_increase 10 "Enter on weston" "$after_click" rows_ink || true)
      xdotool key --clearmodifiers space
      after_space=$(wait_for_increase 10 "Space on weston" "$after_enter" rows_ink || true)
      echo "on weston: digits' ink $before, after a click $after_click, Enter $after_enter, Space $after_space"
      [ "$after_click" -gt "$before" ] || fail "on weston a click did not press the button"
      [ "$after_enter" -gt "$after_click" ] || fail "on weston Enter did not press the button"
      [ "$after_space" -gt "$after_enter" ] || fail "on weston Space did not press the button"
      # The close button at the title bar's right end.
      weston_click $((bx + bw - 17)) $((by + 13))
      ;;
    esac
    if ! wait_for_exit "$PROGRAM_PID" 20; then
      fail "on weston the close button did not end the program within 20 s"
      kill "$PROGRAM_PID"
    fi
    code=0
    wait "$PROGRAM_PID" || code=$?
    PROGRAM_PID=
    [ "$code" -eq 0 ] || fail "on weston the program ended with exit code $code, expected 0"
  fi
  stop_weston
fi

e2e_finish
