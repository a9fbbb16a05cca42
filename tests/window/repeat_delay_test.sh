#!/usr/bin/env bash
# The user lengthens the key repeat delay while the program runs, after it
# has seen a key: a key then held past the old delay, repeating only after
# the new one, is still one press.
#   repeat_delay_test.sh PROGRAM PRESS_INJECTOR
set -euo pipefail
source "$(dirname "$0")/../../harness/x_session.sh"
start_session "$1" "$2"

times=("$(inject key space 50)")
inject wait 500 >/dev/null
xset r rate 1500 25
times+=("$(inject key space 2000)")
inject wait 500 >/dev/null
times+=("$(inject key space 50)")

gap='Abstand: [0-9]+,[0-9]{2} s'
lines=$(copy_of "${memo[@]}" "^$gap"$'\n'"$gap\$")
echo "memo after a press, a hold of 2 s with a repeat delay of 1.5 s, and a press:"
echo "$lines"
gaps_match_presses "$(printf '%s\n' "${times[@]}")" "$lines"
