#!/usr/bin/env bash
# The program in a real window with the screen reader Orca running: each gap,
# the statistics and the class table are said as they show, while the focus
# stays on "Ereignis". What Orca says is read from its debug log; speech goes
# to a speech server whose sound goes nowhere.
#   screen_reader_test.sh PROGRAM PRESS_INJECTOR
set -euo pipefail
source "$(dirname "$0")/../../harness/x_session.sh"

orca_dir=$session_dir/orca
mkdir -p "$orca_dir"/{home,config/speech-dispatcher,data/orca,cache}
end_screen_reader() {
    # Orca says goodbye as it ends, and starts the speech server to say it.
    pkill -f "$orca_dir/screen-reader" 2>/dev/null && wait_for 10 ended "$orca"
    stop "${orca:-}" "${bus:-}"
    # The speech server, on the session's own socket.
    pkill -f "speech-dispatcher .*$session_dir" 2>/dev/null || true
    end_session
}
trap end_screen_reader EXIT

# Before the session bus, which starts the accessibility bus with these.
export HOME=$orca_dir/home XDG_CONFIG_HOME=$orca_dir/config XDG_DATA_HOME=$orca_dir/data
export XDG_CACHE_HOME=$orca_dir/cache GSETTINGS_BACKEND=memory
start_display
start_session_bus "$session_dir"
switch_on_accessibility
# No sound device: ALSA writes the speech to nowhere.
echo 'pcm.!default { type file; slave.pcm "null"; file "/dev/null"; format "raw" }' >"$HOME/.asoundrc"
printf '%s\n' 'AudioOutputMethod "alsa"' 'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"' \
    'DefaultModule espeak-ng' >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
# No braille display either: looking for one stalls Orca.
cat >"$XDG_DATA_HOME/orca/user-settings.conf" <<'END'
{"general": {"enableBraille": false, "enableBrailleMonitor": false,
             "activeProfile": ["Default", "default"], "startingProfile": ["Default", "default"]},
 "profiles": {"default": {"profile": ["Default", "default"], "enableBraille": false}},
 "pronunciations": {}, "keybindings": {}}
END
# Orca's launcher names its process orca, and refuses to start beside
# another so named (the user's own screen reader, another test's): a copy
# names itself and looks for others of its own name.
name=orca-$$
sed -e "s/setProcessName('orca')/setProcessName('${name:0:15}')/" -e "s/-x orca/-x ${name:0:15}/" \
    "$(command -v orca)" >"$orca_dir/screen-reader"
chmod +x "$orca_dir/screen-reader"
# Orca writes its debug log line by line only to a terminal: `script` gives it one.
log=$orca_dir/orca.log
LC_ALL=de_DE.UTF-8 script --quiet --flush --command \
    "'$orca_dir/screen-reader' --debug-file=/dev/tty" "$log" >/dev/null 2>&1 &
orca=$!

# What Orca has said, one utterance a line.
said() { sed -n "s/^.*SPEECH OUTPUT: '//p" "$log" 2>/dev/null | sed -E "s/' *(\{.*)?\r?\$//"; }
# Waits until Orca has said something that matches, more often than before.
says() {
    local pattern=$1 before
    before=$(said | grep -Ec -- "$pattern" || true)
    shift
    "$@" >/dev/null
    wait_for 20 said_more "$pattern" "$before" ||
        fail "Orca did not say /$pattern/; it said: $(said | tail -n 8)"
    said | grep -E -- "$pattern" | tail -n 1
}
said_more() {
    ended "$orca" && fail "Orca ended: $(tail -n 5 "$log")"
    [ "$(said | grep -Ec -- "$1" || true)" -gt "$2" ]
}
wait_for 60 said_more . 0 || fail "Orca did not start: $(tail -n 5 "$log")"

start_program "$1" "$2"
wait_for 30 said_more 'Ereignis' 0 || fail "Orca did not find Ereignis: $(said)"

# Each field is said with its label when Tab reaches it, empty as filled, and
# with its whole value: what Orca says from the Tab to the value.
field() {
    local label=$1 value=$2 before
    before=$(said | wc -l)
    says "$value" inject key Tab 0 >/dev/null
    local heard
    heard=$(said | tail -n +$((before + 1)) | tr '\n' ' ')
    [[ $heard == *"$label"* ]] || fail "Tab to $label: Orca said: $heard"
    echo "Tab to $label: $heard"
}
inject key Tab 0 >/dev/null
inject key Tab 0 >/dev/null
field Mittelwert Mittelwert
inject key shift+Tab 0 >/dev/null
inject key shift+Tab 0 >/dev/null
says Ereignis inject key shift+Tab 0 >/dev/null

gap='Abstand: [0-9]+,[0-9]{2} s'
value='[0-9]+,[0-9]{2}'
inject key space 50 >/dev/null
inject wait 500 >/dev/null
echo "after the second press: $(says "$gap" inject key space 50)"
echo "after the third press: $(says "$gap" inject key space 50)"
echo "after Statistik: $(says "Standardabw\. $value, Minimum $value, Maximum $value" \
    inject click "${statistik[@]}" 50)"
echo "after Tabelle: $(says "Tabelle, Intervall 0 \.\. 2 s :2" inject click "${tabelle[@]}" 50)"

# The focus is still on Ereignis: on to the filled fields.
inject key Tab 0 >/dev/null
inject key Tab 0 >/dev/null
field Mittelwert "^$value"
inject key Tab 0 >/dev/null
field Standardabw. "^$value"
