#!/usr/bin/env bash
# Keys held while the X server stalls, and after the user has lengthened its
# key repeat delay: each hold is one press.
#   held_key_test.sh PROGRAM PRESS_INJECTOR
set -euo pipefail
source "$(dirname "$0")/../../harness/x_session.sh"
start_session "$1" "$2"

# A first press that starts the measurement.
times=("$(inject key space 50)")
inject wait 300 >/dev/null

# The server's repeat timer fires 0.6 s late, as on a machine too busy for it.
times+=("$(inject keydown space)")
sleep 0.4
kill -STOP "$xvfb"
sleep 0.6
kill -CONT "$xvfb"
inject wait 800 >/dev/null
inject keyup space >/dev/null
inject wait 300 >/dev/null

# Held past the old delay, repeating only after the new one.
xset r rate 1500 25
times+=("$(inject key space 2000)")
inject wait 300 >/dev/null
times+=("$(inject key space 50)")

gap='Abstand: [0-9]+,[0-9]{2} s'
lines=$(copy_of "${memo[@]}" "^$gap"$'\n'"$gap"$'\n'"$gap\$")
echo "memo after a press, a hold through a stall of the server, a hold past a lengthened"
echo "repeat delay, and a press:"
echo "$lines"
gaps_match_presses "$(printf '%s\n' "${times[@]}")" "$lines"
