#!/usr/bin/env bash
# The installed program where things go wrong around it: the X server or
# the Wayland compositor goes away under it, there is no display to open,
# there is no session bus, no font.
#
# Usage: tests/app/failures.sh PROGRAM [CASE...]
# CASE is one of x-connection-breaks, wayland-connection-breaks, no-display,
# nothing-left-behind, session-bus, display-bus, unusable-scale-factor,
# no-fonts and surroundings; all of them when none is given.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=e2e-preamble.sh
. "$here/e2e-preamble.sh"

e2e_program "$1"
shift
cases=("$@")
[ ${#cases[@]} -gt 0 ] ||
  cases=(x-connection-breaks wayland-connection-breaks no-display nothing-left-behind session-bus
    display-bus unusable-scale-factor no-fonts surroundings)
scratch=$(mktemp -d)
cleanup() {
  stop_weston
  stop_x_session
  [ -z "${ACCESSIBILITY_PID:-}" ] || kill "$ACCESSIBILITY_PID" 2>/dev/null || true
  [ -z "${BUS_PID:-}" ] || kill "$BUS_PID" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# x-session.sh sets its own trap; this one stops the session too.
x_session() {
  start_x_session
  trap cleanup EXIT
}

# spawn_program ENV-ARGUMENT...: starts the program in the background with
# the environment given as arguments (as for env), its standard error into
# $scratch/stderr. A waiter (perl, which every Debian has) is its parent and
# writes how it ended to $scratch/ended: "exit N", or "signal N" where a
# signal killed it. An exit status is no crash whatever its number (Qt's
# Wayland plugin ends a process with 255 of its own accord).
spawn_program() {
  rm -f "$scratch/pid" "$scratch/ended"
  perl -e '
    my ($pid_file, $end_file) = splice @ARGV, 0, 2;
    my $pid = fork() // die "fork: $!";
    if ($pid == 0) { exec(@ARGV) or die "exec: $!" }
    open(my $p, ">", "$pid_file.new") or die; print $p "$pid\n"; close($p);
    rename("$pid_file.new", $pid_file) or die;
    waitpid($pid, 0);
    my $how = ($? & 127) ? "signal " . ($? & 127) : "exit " . ($? >> 8);
    open(my $e, ">", $end_file) or die; print $e "$how\n"; close($e);
  ' "$scratch/pid" "$scratch/ended" env "$@" "$program" 2>"$scratch/stderr" >/dev/null &
  WAITER_PID=$!
  wait_until 10 "the program's start" test -s "$scratch/pid" || fail "the program did not start"
  PROGRAM_PID=$(cat "$scratch/pid")
}

# Starts the program with the environment given as arguments (as for env)
# and waits for its window.
start_program() {
  spawn_program "$@"
  # Its own window: by title and process.
  WINDOW=$(wait_for_window "$title" 20 "$PROGRAM_PID") || fail "no window of the program's"
}

# Waits up to 20 s for the program to end; sets CODE to its exit code,
# "signal N" when a signal killed it, or "running" (after killing it) when
# it did not end.
wait_for_end() {
  if ! wait_for_exit "$PROGRAM_PID" 20 2>/dev/null; then
    kill -9 "$PROGRAM_PID"
    wait "$WAITER_PID" 2>/dev/null || true
    CODE=running
    return
  fi
  wait "$WAITER_PID" 2>/dev/null || true
  CODE=$(cat "$scratch/ended" 2>/dev/null || echo "exit unknown")
  CODE=${CODE#exit }
}

# Ends a program whose window never came.
kill_program() {
  kill "$PROGRAM_PID" 2>/dev/null || true
  wait "$WAITER_PID" 2>/dev/null || true
}

close_program() {
  if ! close_with_alt_f4 "$WINDOW" "$PROGRAM_PID" 20; then
    kill -9 "$PROGRAM_PID" 2>/dev/null || true
  fi
  wait_for_end
}

# A display number on which nothing is served: the last free one of the
# run's own numbers.
unused_display() {
  local display
  display=$(x_session_last_display)
  until display_is_free "$display"; do
    display=$((display - 1))
  done
  echo ":$display"
}

# After `wait_for_end`: the program, left without its $1, ended by itself
# with an error code, and not by a signal.
expect_error_exit_without() {
  case $CODE in
    running) fail "the program went on running without its $1" ;;
    signal*) fail "the program was killed by $CODE without the $1 (a crash)" ;;
    0) fail "exit code 0 without the $1, expected an error code" ;;
  esac
}

sanitizer_silent() {
  ! grep -q 'Sanitizer' "$scratch/stderr" || fail "$1: a sanitizer reported: $(cat "$scratch/stderr")"
}

# --- the X server goes away under the running program ------------------------
x_connection_breaks() {
  x_session
  start_program
  kill "$XVFB_PID"
  wait_for_end
  echo "X server ended: exit code $CODE, standard error: $(tr '\n' ' ' <"$scratch/stderr")"
  expect_error_exit_without "X server"
  grep -q 'X11 connection broke' "$scratch/stderr" || fail "Qt's message about the X connection is missing"
  sanitizer_silent "without the X server"
  stop_x_session
}

# --- the Wayland compositor goes away under the running program ---------------
wayland_connection_breaks() {
  start_weston "$scratch" headless || { fail "weston did not start"; stop_weston; return; }
  spawn_program XDG_RUNTIME_DIR="$WESTON_RUNTIME" WAYLAND_DISPLAY="$WESTON_SOCKET" QT_QPA_PLATFORM=wayland
  # A fixed pause: a headless compositor has no window manager to ask and
  # no picture to look at; the program has shown its window once it has
  # stayed up this long.
  sleep 3
  kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program did not stay up under weston"
  stop_weston
  wait_for_end
  echo "compositor ended: exit code $CODE, standard error: $(tr '\n' ' ' <"$scratch/stderr")"
  expect_error_exit_without "compositor"
  grep -q 'Wayland connection broke' "$scratch/stderr" ||
    fail "Qt's message about the Wayland connection is missing"
  sanitizer_silent "without the compositor"
}

# --- no display to open: one line that names the display tried, code 1 -------
no_display() {
  local dead_x wayland_dir
  dead_x=$(unused_display)
  wayland_dir="$scratch/runtime"
  mkdir -m 700 "$wayland_dir"
  # A Wayland socket that nobody serves: bound, never listened on.
  perl -MSocket -e 'socket(my $s, PF_UNIX, SOCK_STREAM, 0) or die; bind($s, pack_sockaddr_un($ARGV[0])) or die' \
    "$wayland_dir/wayland-dead"
  # environment | what the line must name
  local table=(
    "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM|DISPLAY is not set"
    "-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=$dead_x|the X display \"$dead_x\""
    "-u DISPLAY XDG_RUNTIME_DIR=$wayland_dir WAYLAND_DISPLAY=wayland-dead QT_QPA_PLATFORM=wayland|the Wayland display \"wayland-dead\""
    "-u QT_QPA_PLATFORM DISPLAY=$dead_x XDG_RUNTIME_DIR=$wayland_dir WAYLAND_DISPLAY=wayland-dead XDG_SESSION_TYPE=wayland|the Wayland display \"wayland-dead\", then the X display \"$dead_x\""
    "QT_QPA_PLATFORM=;;;|no platform: QT_QPA_PLATFORM is \";;;\""
  )
  local row environment named code lines
  for row in "${table[@]}"; do
    environment=${row%%|*}
    named=${row#*|}
    code=0
    # shellcheck disable=SC2086 # the environment is a list of env arguments
    timeout 20 env $environment "$program" >/dev/null 2>"$scratch/stderr" || code=$?
    lines=$(wc -l <"$scratch/stderr")
    echo "no display ($environment): exit code $code, standard error: $(cat "$scratch/stderr")"
    [ "$code" -eq 1 ] || fail "no display ($environment): exit code $code, expected 1"
    [ "$lines" -eq 1 ] || fail "no display ($environment): $lines lines on standard error, expected 1"
    if ! grep -qF "could not open a display" "$scratch/stderr" ||
      ! grep -qF "$named" "$scratch/stderr"; then
      fail "no display ($environment): the line does not say it could not open $named"
    fi
  done
}

# --- no session bus and an empty HOME: nothing runs after, HOME stays empty ---
nothing_left_behind() {
  local home runtime left
  home="$scratch/home"
  runtime="$scratch/empty-runtime"
  mkdir -m 700 "$home" "$runtime"
  x_session
  start_program -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS HOME="$home" XDG_RUNTIME_DIR="$runtime"
  close_program
  [ "$CODE" = 0 ] || fail "no session bus: exit code $CODE after Alt+F4, expected 0"
  # A fixed pause: what is looked for is the absence of files and
  # processes, which shows nothing when it holds; a daemon the program had
  # autolaunched would have written by then.
  sleep 1
  left=$(find "$home" "$runtime" -mindepth 1 | head -n 5)
  [ -z "$left" ] || fail "no session bus: the program left files behind: $left"
  # Whatever the program started carries its HOME in its environment.
  left=$(grep -lzx "HOME=$home" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3 | tr '\n' ' ' || true)
  [ -z "$left" ] || fail "no session bus: processes still run that the program started: $left"
  echo "no session bus: exit code $CODE; processes it left running: ${left:-none}"
  stop_x_session
}

# program_connection ADDRESS: the program's connection on the bus at
# ADDRESS, if it has one.
program_connection() {
  local names name pid
  names=$(DBUS_SESSION_BUS_ADDRESS="$1" dbus-send --session --print-reply \
    --dest=org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus.ListNames |
    grep -o '":[0-9.]*"' | tr -d '"')
  for name in $names; do
    pid=$(DBUS_SESSION_BUS_ADDRESS="$1" dbus-send --session --print-reply \
      --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.GetConnectionUnixProcessID "string:$name" 2>/dev/null |
      awk '/uint32/ { print $2 }' || true)
    [ "$pid" != "$PROGRAM_PID" ] || echo "$name"
  done
}
on_the_bus() { [ -n "$(program_connection "$1")" ]; }

# --- where a session bus exists, the program is on it for screen readers ------
session_bus() {
  local runtime="$scratch/bus-runtime" address
  mkdir -m 700 "$runtime"
  # At the standard place in XDG_RUNTIME_DIR, as a systemd user session has it.
  address="unix:path=$runtime/bus"
  dbus-daemon --session --nofork --nopidfile --address="$address" >/dev/null 2>&1 &
  BUS_PID=$!
  for _ in $(seq 100); do
    [ -S "$runtime/bus" ] && break
    sleep 0.1
  done
  [ -S "$runtime/bus" ] || { fail "the test's session bus did not start"; return; }
  x_session
  # how the program is told of the bus: named by the environment, or found
  # at its standard place
  local environment
  for environment in "XDG_RUNTIME_DIR=$runtime DBUS_SESSION_BUS_ADDRESS=$address" \
    "-u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR=$runtime"; do
    # shellcheck disable=SC2086 # the environment is a list of env arguments
    start_program $environment
    wait_until 10 "the program joining the session bus" on_the_bus "$address" || true
    local connected
    connected=$(program_connection "$address")
    echo "session bus ($environment): the program's connection: ${connected:-none}"
    [ -n "$connected" ] || fail "with a session bus ($environment), the program is not on it"
    close_program
    [ "$CODE" = 0 ] || fail "with a session bus ($environment): exit code $CODE after Alt+F4"
  done
  stop_x_session
  kill "$BUS_PID" 2>/dev/null || true
  wait "$BUS_PID" 2>/dev/null || true
  BUS_PID=
}

# --- a session bus known only from the X display (dbus-launch's): joined, so
# that a screen reader lists the program; the program starts nothing -------
display_bus() {
  local home="$scratch/display-bus-home" runtime="$scratch/display-bus-runtime" read left
  mkdir -m 700 "$home" "$runtime"
  x_session
  # dbus-launch keeps the address on the display and writes a file into
  # its own HOME, not the program's.
  eval "$(env -u DBUS_SESSION_BUS_ADDRESS HOME="$scratch" dbus-launch --exit-with-x11 --sh-syntax)"
  BUS_PID=$DBUS_SESSION_BUS_PID
  export DBUS_SESSION_BUS_ADDRESS
  /usr/libexec/at-spi-bus-launcher >/dev/null 2>&1 </dev/null &
  ACCESSIBILITY_PID=$!
  if wait_until 10 "AT-SPI's bus launcher on dbus-launch's bus" \
    /usr/bin/python3 "$here/accessible-texts.py" --enable; then
    start_program -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS HOME="$home" XDG_RUNTIME_DIR="$runtime"
    # The bridge registers the window once the program has started up.
    wait_until 10 "AT-SPI listing the window \"$title\"" \
      /usr/bin/python3 "$here/accessible-texts.py" "$title" || true
    read=$(timeout 30 /usr/bin/python3 "$here/accessible-texts.py" "$title" 2>&1 || true)
    echo "a bus known from the X display: AT-SPI reads the labels as [$(tr '\n' ' ' <<<"$read")]"
    [ "$read" = $'1 способ:\n2 способ:\n3 способ:\nВсего:' ] ||
      fail "with a bus known only from the X display, AT-SPI does not list the program: $read"
    close_program
    [ "$CODE" = 0 ] || fail "with a bus known from the X display: exit code $CODE after Alt+F4"
    left=$(find "$home" "$runtime" -mindepth 1 | head -n 5)
    [ -z "$left" ] || fail "with a bus known from the X display, the program left files behind: $left"
  else
    fail "AT-SPI could not be started on dbus-launch's bus"
  fi
  kill "$ACCESSIBILITY_PID" "$BUS_PID" 2>/dev/null || true
  wait "$ACCESSIBILITY_PID" 2>/dev/null || true
  ACCESSIBILITY_PID="" BUS_PID=""
  unset DBUS_SESSION_BUS_ADDRESS
  stop_x_session
}

# --- a scale factor Qt cannot use: one line names it, the screen's scale holds --
unusable_scale_factor() {
  x_session
  local factor lines width height
  for factor in 0 nan inf 1e9 0.0001 0.0625 20; do
    width="" height=""
    start_program QT_SCALE_FACTOR="$factor"
    if [ -n "$WINDOW" ]; then
      # Qt makes the form's bounds the framed window's: 186x271 at 96 dpi.
      read -r _ _ width height <<<"$(outer_rectangle "$WINDOW")"
      [ "${width}x${height}" = 186x271 ] ||
        fail "QT_SCALE_FACTOR=$factor: the window is ${width}x${height}, expected 186x271"
      close_program
      [ "$CODE" = 0 ] || fail "QT_SCALE_FACTOR=$factor: exit code $CODE after Alt+F4, expected 0"
    else
      kill_program
    fi
    lines=$(grep -c QT_SCALE_FACTOR "$scratch/stderr" || true)
    echo "QT_SCALE_FACTOR=$factor: window ${width:-none}x${height:-none}; $(grep QT_SCALE_FACTOR "$scratch/stderr" || true)"
    [ "$lines" -eq 1 ] && grep -qF "QT_SCALE_FACTOR=\"$factor\" ignored" "$scratch/stderr" ||
      fail "QT_SCALE_FACTOR=$factor: not one line that names the value as ignored"
  done
  stop_x_session
}

# --- no font at all: the captions show as empty boxes, and the user is told --
no_fonts() {
  x_session
  printf '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n' >"$scratch/no-fonts.conf"
  start_program FONTCONFIG_FILE="$scratch/no-fonts.conf"
  if [ -n "$WINDOW" ]; then
    close_program
    [ "$CODE" = 0 ] || fail "with no fonts: exit code $CODE after Alt+F4, expected 0"
  fi
  local lines
  lines=$(grep -c 'no font could be found' "$scratch/stderr" || true)
  echo "with no fonts: $(grep 'no font' "$scratch/stderr" || echo 'nothing said')"
  [ "$lines" -eq 1 ] || fail "with no fonts: said $lines times that no font could be found, not once"
  # And with fonts, nothing of the kind.
  start_program
  close_program
  ! grep -q 'no font' "$scratch/stderr" || fail "with fonts: $(grep 'no font' "$scratch/stderr")"
  stop_x_session
}

# --- surroundings a user may have: started as this user and, where this is
# root (whom no permission stops), as an unprivileged one as well ------------
surroundings() {
  local users=("$(id -un)") user
  if [ "$(id -u)" -eq 0 ]; then
    if setpriv --reuid=nobody --regid=nogroup --clear-groups true 2>/dev/null; then
      users+=(nobody)
    else
      echo "surroundings: cannot run as an unprivileged user here; as root only, where permissions do not hold"
    fi
  fi
  # The program where every user may run it.
  local shared
  shared=$(mktemp -d)
  chmod 755 "$shared"
  cp "$program" "$shared/"
  local installed=$program
  program="$shared/$(basename "$program")"
  mkdir -p "$shared/read-only-home" "$shared/read-only-directory"
  chmod 555 "$shared/read-only-home" "$shared/read-only-directory"
  x_session
  # what | how the program is started (env arguments)
  local table=(
    "a read-only HOME|HOME=$shared/read-only-home"
    "a current directory it cannot write|--chdir=$shared/read-only-directory"
    "XDG_RUNTIME_DIR unset|-u XDG_RUNTIME_DIR"
    "XDG_RUNTIME_DIR missing|XDG_RUNTIME_DIR=$shared/no-such-directory"
  )
  local row what environment left
  for user in "${users[@]}"; do
    for row in "${table[@]}"; do
      what="${row%%|*} (as $user)"
      environment=${row#*|}
      # shellcheck disable=SC2086 # the environment is a list of env arguments
      if [ "$user" = "$(id -un)" ]; then
        start_program -u DBUS_SESSION_BUS_ADDRESS $environment
      else
        start_program -u DBUS_SESSION_BUS_ADDRESS setpriv --reuid=nobody --regid=nogroup \
          --clear-groups env $environment
      fi
      if [ -z "$WINDOW" ]; then
        fail "with $what: no window; standard error: $(cat "$scratch/stderr")"
        kill_program
        continue
      fi
      close_program
      echo "with $what: a window, exit code $CODE after Alt+F4"
      [ "$CODE" = 0 ] || fail "with $what: exit code $CODE after Alt+F4, expected 0"
    done
  done
  left=$(find "$shared/read-only-home" "$shared/read-only-directory" -mindepth 1 | head -n 3)
  [ -z "$left" ] || fail "the program wrote where it could not: $left"
  stop_x_session
  program=$installed
  chmod -R u+w "$shared"
  rm -rf "$shared"
}

for case in "${cases[@]}"; do
  case $case in
    x-connection-breaks) x_connection_breaks ;;
    wayland-connection-breaks) wayland_connection_breaks ;;
    no-display) no_display ;;
    nothing-left-behind) nothing_left_behind ;;
    session-bus) session_bus ;;
    display-bus) display_bus ;;
    unusable-scale-factor) unusable_scale_factor ;;
    no-fonts) no_fonts ;;
    surroundings) surroundings ;;
    *) fail "unknown case $case" ;;
  esac
done

e2e_finish
