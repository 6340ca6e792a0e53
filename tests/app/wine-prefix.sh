# Sourced by the scripts that run the Windows build under wine: a wine
# prefix of the caller's own, booted without offers to download anything,
# with the fonts the program's forms are designed in.

# use_wine_prefix DIRECTORY: exports WINEPREFIX, WINEARCH, WINEDEBUG and
# WINEDLLOVERRIDES for the prefix in DIRECTORY.
use_wine_prefix() {
  export WINEPREFIX=$1 WINEARCH=win32 WINEDEBUG=-all
  # Neither .NET nor an HTML engine is needed: no offer to download them.
  export WINEDLLOVERRIDES="mscoree,mshtml="
}

# prepare_wine_prefix DIRECTORY: makes DIRECTORY a booted 32-bit wine prefix
# and uses it. Every step is bounded and fails naming what did not finish.
prepare_wine_prefix() {
  use_wine_prefix "$1"
  local log="$WINEPREFIX.wineboot.log"
  if ! timeout 300 wineboot -i >"$log" 2>&1 </dev/null; then
    echo "wineboot did not make the prefix $WINEPREFIX within 300 s:" >&2
    tail -20 "$log" >&2
    return 1
  fi
  timeout 120 wineserver -w || { echo "wine's server did not finish booting within 120 s" >&2; return 1; }
  # Windows has Tahoma (the forms' default font) and Times New Roman (the
  # window's): wine's own Tahoma goes where Windows keeps its fonts, and
  # Times New Roman is stood in for by its metric twin, Liberation Serif.
  cp /usr/share/wine/fonts/tahoma*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
  set_wine_registry 'HKCU\Software\Wine\Fonts\Replacements' 'Times New Roman' REG_SZ \
    'Liberation Serif'
}

# made_wine_prefix DIRECTORY: uses the prefix in DIRECTORY, made the first
# time it is needed. Runs side by side share it: one of them makes it, the
# others wait for it, each wait bounded.
made_wine_prefix() {
  local prefix=$1
  mkdir -p "$(dirname "$prefix")"
  exec 9>"$prefix.lock"
  timeout 600 flock 9 || { echo "the wine prefix $prefix stayed locked for 600 s" >&2; return 1; }
  if [ ! -e "$prefix/.made" ] || ! wine_prefix_up_to_date "$prefix"; then
    rm -rf "$prefix"
    prepare_wine_prefix "$prefix" >&2 || return 1
    touch "$prefix/.made"
  else
    use_wine_prefix "$prefix"
  fi
  flock -u 9
  exec 9>&-
}

# wine_prefix_up_to_date DIRECTORY: whether wine would start in the prefix
# without updating it first. Wine updates a prefix whose .update-timestamp is
# not the time of its wine.inf (a prefix made by another wine); the prefixes
# linked from this one would be rewritten by it.
wine_prefix_up_to_date() {
  local inf
  inf="$(dirname "$(command -v wine)")/../share/wine/wine.inf"
  [ -e "$inf" ] || return 0
  # Wine ends the stamp's line with CR LF.
  [ "$(tr -d '\r\n' 2>/dev/null <"$1/.update-timestamp")" = "$(stat -c %Y "$inf")" ]
}

# set_wine_registry KEY NAME TYPE DATA: sets one value in the prefix's
# registry and waits until wine has written it (no server may be kept
# running meanwhile). Bounded; fails naming what did not finish.
set_wine_registry() {
  timeout 120 wine reg add "$1" /v "$2" /t "$3" /d "$4" /f >/dev/null 2>&1 </dev/null ||
    { echo "wine did not set $1\\$2 to $4 within 120 s" >&2; return 1; }
  timeout 120 wineserver -w || { echo "wine's server did not settle within 120 s" >&2; return 1; }
}

# start_wine_services [SECONDS]: one server for all the wine processes that
# follow, kept SECONDS after the last has ended (default: until stopped), and
# wine's own services started now: started by the first test, they would
# keep its output pipe open, and the test would never seem to end.
start_wine_services() {
  wineserver "-p${1:-}"
  timeout 120 wine cmd /c exit >/dev/null 2>&1 </dev/null ||
    { echo "wine's services did not start within 120 s" >&2; return 1; }
}

# stop_wine: ends the prefix's server and every wine process of it.
stop_wine() {
  if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
    timeout 30 wineserver -k 2>/dev/null || true
  fi
}
