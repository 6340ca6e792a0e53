#!/usr/bin/env bash
# The installed program as a blind user hears it: Orca in the X session,
# speaking through speech-dispatcher, whose generic module writes each
# utterance to a file instead of a voice. What is heard is checked at start
# (the window and the focused button), after Tab (where the focus is), after
# a press with Space (the result, where Qt has announcements) and in flat
# review (the four captions).
#
# Usage: tests/app/screen-reader.sh PROGRAM
# QT_VERSION_BUILT_AGAINST, the Qt version the program was built with
# (otherwise Qt6Core's pkg-config version), says whether it announces the
# result: from Qt 6.8 on.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=e2e-preamble.sh
. "$here/e2e-preamble.sh"

e2e_program "$1"
qt_version=${QT_VERSION_BUILT_AGAINST:-$(pkg-config --modversion Qt6Core 2>/dev/null || echo 0)}
for tool in orca speech-dispatcher /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" >/dev/null || {
    echo "screen-reader.sh: $tool is missing (scripts/deps.sh test)" >&2
    exit 2
  }
done

work=$(mktemp -d)
spoken="$work/spoken.txt"
pids=()
cleanup() {
  set +e
  # The last started first: the program, Orca, speech, AT-SPI, the bus.
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[$i]}" 2>/dev/null
    wait "${pids[$i]}" 2>/dev/null
  done
  stop_x_session
  rm -rf "$work"
}

# started COMMAND...: runs COMMAND in the background, its output in
# $work/<its name>.log, and ends it with the run.
started() {
  "$@" >"$work/$(basename "$1").log" 2>&1 </dev/null &
  pids+=($!)
}

# A home, settings and runtime folder of the run's own: Orca starts with
# its defaults and no first-run questions, and writes nowhere else.
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
export GSETTINGS_BACKEND=memory
mkdir -p -m 700 "$HOME" "$XDG_RUNTIME_DIR"
speech_config="$XDG_CONFIG_HOME/speech-dispatcher"
mkdir -p "$speech_config/modules" "$work/speech-logs"
# Every utterance, one a line, in the file, in UTF-8 whether Orca asks for
# English or, with no language in the locale (C.UTF-8), for "C"; no voice,
# and sound that goes nowhere (speech-dispatcher opens an audio device even
# for a module that plays nothing). The module says a long text in pieces,
# each ending at a full stop or a comma.
cat >"$speech_config/speechd.conf" <<EOF
LogDir "$work/speech-logs"
AddModule "to-file" "sd_generic" "to-file.conf"
DefaultModule to-file
AudioOutputMethod "alsa"
EOF
cat >"$speech_config/modules/to-file.conf" <<EOF
GenericExecuteSynth "printf '%s\\\\n' \\'\$DATA\\' >> $spoken"
GenericLanguage "en" "en" "utf-8"
GenericLanguage "c" "c" "utf-8"
AddVoice "en" "MALE1" "to-file"
EOF
printf 'pcm.!default { type null }\n' >"$HOME/.asoundrc"
export SPEECHD_ADDRESS="unix_socket:$XDG_RUNTIME_DIR/speechd.sock"
touch "$spoken"

# --- what was heard ----------------------------------------------------------
heard_from=0
# mark: what is heard from now on is what the next check reads.
mark() { heard_from=$(wc -l <"$spoken"); }
heard() { tail -n "+$((heard_from + 1))" "$spoken"; }
# has_heard PATTERN: a line heard since the mark matches the extended
# regular expression PATTERN.
has_heard() { heard | grep -Eq -- "$1"; }
# hear SECONDS WHAT PATTERN: waits until a line matching PATTERN is heard;
# fails saying WHAT was not heard, and what was.
hear() {
  wait_until "$1" "Orca did not say $2" has_heard "$3" || {
    fail "Orca did not say $2; it said [$(heard | tr '\n' '|')]"
    return 1
  }
}

start_x_session
trap cleanup EXIT
export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
started dbus-daemon --session --nofork --nopidfile --address="$DBUS_SESSION_BUS_ADDRESS"
wait_until 10 "a session bus at $DBUS_SESSION_BUS_ADDRESS" test -S "$XDG_RUNTIME_DIR/bus" || exit 1
started /usr/libexec/at-spi-bus-launcher
started speech-dispatcher --run-single --timeout 0 --communication-method unix_socket \
  --socket-path "$XDG_RUNTIME_DIR/speechd.sock" --config-dir "$speech_config"
wait_until 20 "speech-dispatcher serving $XDG_RUNTIME_DIR/speechd.sock" \
  test -S "$XDG_RUNTIME_DIR/speechd.sock" || exit 1
echo "screen-reader: $(orca --version) and $program on $DISPLAY"
started orca
# Orca is listening once it has said that it is on.
hear 90 "that the screen reader is on" '^Screen reader on' || {
  tail -n 5 "$work/orca.log" "$work/speech-logs/speech-dispatcher.log" >&2
  exit 1
}

# --- at start: the window and the focused button ------------------------------
mark
"$program" >"$work/program.log" 2>&1 </dev/null &
pids+=($!)
PROGRAM_PID=$!
WINDOW=$(wait_for_window "$title" 60 "$PROGRAM_PID") || {
  cat "$work/program.log" >&2
  exit 1
}
hear 30 "the window" "^$title frame" || true
hear 30 "the focused button" '^Выполнить (push )?button' || true
echo "at start: $(heard | tr '\n' '|')"

# --- Tab: the focus stays on the button, the one control it can take ----------
bounded 10 "the window \"$title\" did not become active" xdotool windowactivate --sync "$WINDOW"
mark
xdotool key --clearmodifiers Tab
hear 20 "the Tab key" '^tab' || true
# Where am I (the keypad's Enter): what has the focus now.
xdotool key --clearmodifiers KP_Enter
hear 20 "the focused button when asked where the focus is" '^Выполнить (push )?button' || true
echo "after Tab: $(heard | tr '\n' '|')"
# Orca echoes the keys (Tab, the keypad's Enter as "return").
heard | grep -Ev '^(tab|return) *$|^Выполнить' | grep -q . &&
  fail "after Tab Orca said more than the key and the button: [$(heard | tr '\n' '|')]"

# --- a press with Space: the result, announced where Qt can ------------------
mark
xdotool key --clearmodifiers space
hear 20 "the Space key" '^space' || true
if printf '%s\n' 6.8 "$qt_version" | sort -V -C; then
  hear 20 "the result after a press" 'Всего: ?70' || true
  result=$(heard | tr '\n' ' ')
  [[ $result =~ 1\ способ:\ ?20.*2\ способ:\ ?20.*3\ способ:\ ?30.*Всего:\ ?70 ]] ||
    fail "after a press Orca did not read the four results in order: [$result]"
fi
echo "after Space (Qt $qt_version): $(heard | tr '\n' '|')"

# --- flat review: the button's line, then each caption with its digits -------
mark
xdotool key --clearmodifiers KP_Subtract
hear 20 "that flat review began" 'flat review' || true
review=""
for caption in "1 способ:20" "2 способ:20" "3 способ:30" "Всего:70"; do
  mark
  # The next line of the window.
  xdotool key --clearmodifiers KP_Page_Up
  hear 20 "\"$caption\" on the next line in flat review" "^$caption\$" || break
  review+="$(heard | tr '\n' '|')"
done
echo "flat review, line by line: $review"
xdotool key --clearmodifiers KP_Subtract

# --- closing ends the program with exit code 0 --------------------------------
code=0
close_with_alt_f4 "$WINDOW" "$PROGRAM_PID" 20 || fail "Alt+F4 did not end the program"
wait "$PROGRAM_PID" || code=$?
# Ended and waited for: its id is no longer the run's to end.
unset 'pids[-1]'
[ "$code" -eq 0 ] || fail "exit code $code after Alt+F4, expected 0"

e2e_finish
