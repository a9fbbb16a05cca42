#!/usr/bin/env bash
# A held key on Wayland, where Qt makes a held key's repeats itself: a tap, a
# hold of 1.5 s and a tap are two gaps. The compositor (weston) runs in a
# window of a private X server, whose keyboard XTest presses; the display is
# read as a screen reader reads it. Run inside a session with a session bus
# (with_focus_listener.sh).
#   wayland_held_key_test.sh PROGRAM PRESS_INJECTOR
set -euo pipefail
source "$(dirname "$0")/../../harness/x_session.sh"
start_display
start_wayland_program "$1" "$2"

# AT-SPI's state bits: bit 12, focused.
focused() {
    local bits
    bits=$(call "$peer" "${control[Ereignis]}" org.a11y.atspi.Accessible.GetState |
        sed 's/uint32//g' | grep -o '[0-9]\+' | head -n 1)
    (((bits >> 12) & 1))
}
wait_for 20 focused || fail "Ereignis never has the focus"
inject key space 20 >/dev/null
inject wait 1000 >/dev/null
inject key space 1500 >/dev/null
inject wait 300 >/dev/null
inject key space 20 >/dev/null
gap='Abstand: [0-9]+,[0-9]{2} s'
two_gaps() { [[ $(shown) =~ ^$gap$'\n'$gap$ ]]; }
wait_for 10 two_gaps || fail "the display shows: $(shown)"
echo "a tap, a hold of 1.5 s, a tap: $(shown)"
