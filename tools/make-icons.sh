#!/usr/bin/env bash
# Renders the program's icons from their one source, app/icon/optimization.svg:
#   - the desktop's icons, app/icon/optimization-<N>.png for the hicolor
#     theme's sizes (the 32 x 32 one is app/MAINICON.png);
#   - app/MAINICON.png, the 32 x 32 picture the window carries, and
#     app/MAINICON.ico, the same picture as the Windows program's one
#     16-colour icon.
# The renders are committed, so that a build needs no SVG renderer; run this
# after changing the picture. With --check it renders into a scratch folder
# and fails if any committed image differs from its source by a pixel.
# Needs rsvg-convert (librsvg2-bin), icotool (icoutils) and ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
case "${1:-}" in
  --check) check=1 ;;
  "") ;;
  *)
    echo "usage: tools/make-icons.sh [--check]" >&2
    exit 2
    ;;
esac
for tool in rsvg-convert icotool compare convert; do
  command -v "$tool" >/dev/null || {
    echo "make-icons.sh: no $tool (scripts/deps.sh package)" >&2
    exit 1
  }
done

source=app/icon/optimization.svg
sizes=(16 24 32 48 64 128 256)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

committed_name() {
  case "$1" in
    32) echo app/MAINICON.png ;;
    *) echo "app/icon/optimization-$1.png" ;;
  esac
}

for size in "${sizes[@]}"; do
  rsvg-convert --width "$size" --height "$size" --format png "$source" -o "$scratch/$size.png"
done

# The Windows icon is one 32 x 32 image of at most 16 colours, each pixel
# opaque or clear. The source is drawn on whole units of its grid in those
# colours; this says so when a change to it is not.
colours=$(convert "$scratch/32.png" -format '%k' info:)
[ "$colours" -le 16 ] || {
  echo "make-icons.sh: $source has $colours colours at 32 x 32; the Windows icon holds 16" >&2
  exit 1
}
partly_clear=$(convert "$scratch/32.png" -alpha extract -fill black -opaque white \
  -format '%[fx:maxima.r>0?1:0]' info:)
[ "$partly_clear" = 0 ] || {
  echo "make-icons.sh: $source has partly clear pixels at 32 x 32; the Windows icon's are opaque or clear" >&2
  exit 1
}
icotool --create --bit-depth=4 -o "$scratch/MAINICON.ico" "$scratch/32.png"

if [ "$check" -eq 0 ]; then
  for size in "${sizes[@]}"; do
    cp "$scratch/$size.png" "$(committed_name "$size")"
  done
  cp "$scratch/MAINICON.ico" app/MAINICON.ico
  echo "make-icons.sh: rendered ${sizes[*]} px and app/MAINICON.ico from $source"
  exit 0
fi

# Pixels differing between two images, alpha included.
differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

stale=0
for size in "${sizes[@]}"; do
  committed=$(committed_name "$size")
  if [ ! -f "$committed" ]; then
    echo "make-icons.sh: $committed is missing" >&2
    stale=1
  elif [ "$(differing "$scratch/$size.png" "$committed")" != 0 ]; then
    echo "make-icons.sh: $committed differs from $source at $size x $size" \
      "($(differing "$scratch/$size.png" "$committed") pixels)" >&2
    stale=1
  fi
done
# The icon file is compared as Windows reads it: its list of images and
# their pixels.
icotool --extract -o "$scratch/ico-rendered.png" "$scratch/MAINICON.ico"
icotool --extract -o "$scratch/ico-committed.png" app/MAINICON.ico
if [ "$(icotool --list "$scratch/MAINICON.ico" | sed 's/^[^ ]* //')" != \
  "$(icotool --list app/MAINICON.ico | sed 's/^[^ ]* //')" ] ||
  [ "$(differing "$scratch/ico-rendered.png" "$scratch/ico-committed.png")" != 0 ]; then
  echo "make-icons.sh: app/MAINICON.ico differs from $source" >&2
  stale=1
fi
[ "$stale" -eq 0 ] || {
  echo "make-icons.sh: run tools/make-icons.sh and commit the images" >&2
  exit 1
}
echo "make-icons.sh: every icon matches $source"
