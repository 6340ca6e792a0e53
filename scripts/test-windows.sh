#!/usr/bin/env bash
# Cross-builds the 32-bit Windows program, runs its tests under wine in an X
# session of its own (Xvfb under openbox), installs it and drives the
# installed optimization.exe as a user would: a mouse click, Enter and
# Space each widen the labels, Alt+F4 ends it with exit code 0. Saves a
# screenshot after the first press as docs/screenshot-windows.png.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$(pwd)
started=$(date +%s)

scripts/deps.sh windows

work=$(mktemp -d)
xvfb_pid=""
openbox_pid=""
program_pid=""
cleanup() {
  set +e
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then wineserver -k 2>/dev/null; fi
  [ -n "$openbox_pid" ] && kill "$openbox_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# --- An X session of our own: Xvfb picks a free display number. ----------
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
openbox >"$work/openbox.log" 2>&1 &
openbox_pid=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
echo "X session on $DISPLAY"

# --- A wine prefix of our own. -------------------------------------------
export WINEPREFIX="$work/wine" WINEARCH=win32 WINEDEBUG=-all
# Neither .NET nor an HTML engine is needed: no offer to download them.
export WINEDLLOVERRIDES="mscoree,mshtml="
wineboot -i >"$work/wineboot.log" 2>&1 </dev/null
wineserver -w
# Windows has Tahoma (the forms' default font) and Times New Roman (the
# window's): wine's own Tahoma goes where Windows keeps its fonts, and Times
# New Roman is stood in for by its metric twin, Liberation Serif.
cp /usr/share/wine/fonts/tahoma*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Times New Roman' /d 'Liberation Serif' /f \
  >/dev/null 2>&1
wineserver -w
# One server for all the test processes that follow, and wine's own
# services started now: started by the first test, they would keep its
# output pipe open, and the test would never seem to end.
wineserver -p
wine cmd /c exit >/dev/null 2>&1 </dev/null

# --- Build and test under wine. --------------------------------------------
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cmake --workflow --preset windows-i686

prefix="$work/install"
cmake --install build/windows-i686 --prefix "$prefix"
exe="$prefix/bin/optimization.exe"

# --- The executable: 32-bit, windowed, needing only Windows' own DLLs. ---
headers=$(i686-w64-mingw32-objdump -p "$exe")
grep -q 'file format pei-i386' <<<"$headers" || { echo "not a PE32 i386 file" >&2; exit 1; }
grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" || { echo "not a GUI program" >&2; exit 1; }
dlls=$(grep 'DLL Name:' <<<"$headers" | awk '{print $3}')
echo "optimization.exe: $(stat -c %s "$exe") bytes; imports: $(tr '\n' ' ' <<<"$dlls")"
foreign=$(grep -viE '^(kernel32|user32|gdi32|comctl32|msvcrt)\.dll$' <<<"$dlls" || true)
[ -z "$foreign" ] || { echo "needs DLLs a bare Windows lacks: $foreign" >&2; exit 1; }
# It carries its form description, its icon and its manifest.
resources=$(i686-w64-mingw32-windres -i "$exe" -O rc | grep -E '^/\* Type:|^ *Name:' | tr -d '\n')
for resource in 'rcdata *Name: "TFORM1"' 'group icon *Name: "MAINICON"' 'Type: 24 *Name: 1\.'; do
  grep -q "$resource" <<<"$resources" || { echo "no resource: $resource" >&2; exit 1; }
done

# --- End to end: the installed program under wine, driven with xdotool. --
# Arguments are ignored by the program: these change nothing it shows.
wine "$exe" /maximize --reverse ignored.txt &
program_pid=$!
window=""
for _ in $(seq 300); do
  windows=$(xdotool search --onlyvisible --name '^Оптимизация$' 2>/dev/null || true)
  [ -n "$windows" ] && break
  sleep 0.1
done
count=$(grep -c . <<<"$windows" || true)
[ "$count" -eq 1 ] || { echo "expected one window titled Оптимизация, found $count" >&2; exit 1; }
window=$windows
sleep 1  # the first paint
# The window shows the program's icon.
icon=$(xprop -id "$window" _NET_WM_ICON)
grep -q 'Icon (32 x 32)' <<<"$icon" || { echo "the window has no 32x32 icon" >&2; exit 1; }

# The X window is the client area; the frame around it is the window
# manager's. (xwininfo, not xdotool, tells where a reparented window is.)
geometry=$(xwininfo -id "$window")
client_x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometry")
client_y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometry")
client_width=$(awk '/^ *Width:/ {print $2}' <<<"$geometry")
client_height=$(awk '/^ *Height:/ {print $2}' <<<"$geometry")
read -r frame_left frame_right frame_top frame_bottom < <(
  xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')

# Dark pixels to the right of a label's design caption: the digits appended
# to it. Labels stand at 16 in the client area, 40 pixels apart from 72 on;
# a few pixels of slack stand for a serif font a little wider than the
# design's, and the window manager's border may touch the last columns.
captions=(88 88 88 60)
dark_pixels_right_of_captions() {
  local shot=$1 row counts=()
  for row in 0 1 2 3; do
    local left=$((16 + captions[row])) top=$((72 + 40 * row))
    counts+=("$(convert "$shot" -crop "$((client_width - 4 - left))x24+$((client_x + left))+$((client_y + top))" \
      +repage -colorspace Gray -threshold 50% -negate -format '%[fx:round(mean*w*h)]' info:)")
  done
  echo "${counts[*]}"
}
screenshot() { import -window root "$work/$1.png"; echo "$work/$1.png"; }

check_widened() {
  local what=$1 before=$2 after=$3
  read -r -a b <<<"$before"
  read -r -a a <<<"$after"
  for row in 0 1 2 3; do
    if [ "${a[row]}" -le "${b[row]}" ]; then
      echo "$what did not widen label $((row + 1)): dark pixels $before -> $after" >&2
      exit 1
    fi
  done
  echo "$what widened the labels: dark pixels right of the captions $before -> $after"
}

shot=$(screenshot start)
start_counts=$(dark_pixels_right_of_captions "$shot")
[ "$start_counts" = "0 0 0 0" ] || { echo "digits before any press: $start_counts" >&2; exit 1; }

# The button is at 16,16, 137 x 41, in the client area.
xdotool mousemove --window "$window" $((16 + 68)) $((16 + 20)) click 1
sleep 1
shot=$(screenshot click)
click_counts=$(dark_pixels_right_of_captions "$shot")
check_widened "A click" "$start_counts" "$click_counts"
mkdir -p docs
convert "$shot" -crop "$((client_width + frame_left + frame_right))x$((client_height + frame_top + frame_bottom))+$((client_x - frame_left))+$((client_y - frame_top))" \
  +repage -strip -define png:exclude-chunks=date,time docs/screenshot-windows.png

xdotool windowactivate --sync "$window"
xdotool key --clearmodifiers Return
sleep 1
shot=$(screenshot enter)
enter_counts=$(dark_pixels_right_of_captions "$shot")
check_widened "Enter" "$click_counts" "$enter_counts"

xdotool key --clearmodifiers space
sleep 1
shot=$(screenshot space)
space_counts=$(dark_pixels_right_of_captions "$shot")
check_widened "Space" "$enter_counts" "$space_counts"

xdotool windowactivate --sync "$window"
xdotool key --clearmodifiers alt+F4
status=0
for _ in $(seq 100); do
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$program_pid" 2>/dev/null; then
  echo "Alt+F4 did not end the program" >&2
  exit 1
fi
wait "$program_pid" || status=$?
program_pid=""
[ "$status" -eq 0 ] || { echo "the program ended with exit code $status" >&2; exit 1; }
echo "Alt+F4 ended the program with exit code 0"

# The desktops users have: a small screen, 144 dpi, start /max, the layer at
# each density (in sessions and a wine prefix of that script's own).
DENSITY_TEST="$source_dir/build/windows-i686/tests/ui/ui_density_tests.exe" \
  tests/app/desktops.sh "wine $exe" docs/screenshot-windows-144.png
echo "Screenshot after one press: $source_dir/docs/screenshot-windows.png"
echo "Windows build and tests took $(($(date +%s) - started)) s"
