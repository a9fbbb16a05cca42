#!/usr/bin/env bash
# A held key on Wayland, where Qt makes a held key's repeats itself: a tap, a
# hold of 1.5 s and a tap are two gaps. The compositor (weston) runs in a
# window of a private X server, whose keyboard XTest presses; the display is
# read as a screen reader reads it. Run inside a session with a session bus
# (with_focus_listener.sh).
#   wayland_held_key_test.sh PROGRAM
set -euo pipefail
source "$(dirname "$0")/../../harness/shell.sh"
workdir=$(mktemp -d) # mode 0700, as a runtime directory must have
cleanup() {
    stop "${app:-}" "${weston:-}" "${xvfb:-}"
    rm -rf "$workdir"
}
trap cleanup EXIT

start_xvfb "$workdir" -screen 0 1024x768x24
xset r on # as on a desktop
export XDG_RUNTIME_DIR=$workdir WAYLAND_DISPLAY=wayland-test
weston --backend=x11-backend.so --use-pixman --no-config --idle-time=0 --width=900 \
    --height=600 --socket="$WAYLAND_DISPLAY" --log="$workdir/weston.log" 2>/dev/null &
weston=$!
wait_for 10 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ||
    fail "weston did not start: $(cat "$workdir/weston.log")"
compositor=$(xwininfo -root -tree | awk '/"Weston Compositor/ { print $1; exit }')
[ -n "$compositor" ] || fail "no window of weston on the X server"

QT_QPA_PLATFORM=wayland LC_ALL=de_DE.UTF-8 "$1" 2>"$workdir/program.log" &
app=$!
source "$(dirname "$0")/../../harness/atspi.sh"
wait_for 20 find_application || fail "the program is not on the accessibility bus"
window=$(call "$peer" /org/a11y/atspi/accessible/root org.a11y.atspi.Accessible.GetChildren | paths)
declare -A control
for path in $(call "$peer" "$window" org.a11y.atspi.Accessible.GetChildren | paths); do
    control[$(name "$path")]=$path
done
shown() { call "$peer" "${control[Anzeige der Abstände]}" org.a11y.atspi.Text.GetText 0 "int32 -1"; }
# AT-SPI's state bits: bit 12, focused.
focused() {
    local bits
    bits=$(call "$peer" "${control[Ereignis]}" org.a11y.atspi.Accessible.GetState |
        sed 's/uint32//g' | grep -o '[0-9]\+' | head -n 1)
    (((bits >> 12) & 1))
}

# The compositor has the X keyboard, and gives it to the new window.
xdotool windowfocus --sync "$compositor"
wait_for 20 focused || fail "Ereignis never has the focus"
xdotool key space
sleep 1
xdotool keydown space
sleep 1.5
xdotool keyup space
sleep 0.3
xdotool key space
gaps='Abstand: [0-9]+,[0-9]{2} s'
two_gaps() { [[ $(shown) =~ ^\(\'$gaps\\n$gaps\',\)$ ]]; }
wait_for 10 two_gaps || fail "the display shows: $(shown)"
echo "a tap, a hold of 1.5 s, a tap: $(shown)"
