#!/usr/bin/env bash
# Space released while another client grabs the keyboard, as a screen locker
# or a pop-up menu does: the window hears of the grab but never of the
# release. Held shortly, and past the key repeat delay: the presses after it
# are an event each, at their own times, however soon they come.
#   grab_release_test.sh PROGRAM PRESS_INJECTOR
set -euo pipefail
source "$(dirname "$0")/../../harness/x_session.sh"
start_session "$1" "$2"

times=("$(inject keydown space)")
inject wait 100 >/dev/null
inject grab >/dev/null
inject keyup space >/dev/null
inject ungrab >/dev/null
inject wait 200 >/dev/null
times+=("$(inject key space 50)")

inject wait 300 >/dev/null
times+=("$(inject keydown space)")
inject wait 1500 >/dev/null
inject grab >/dev/null
inject keyup space >/dev/null
inject ungrab >/dev/null
for _ in 1 2 3; do
    inject wait 1000 >/dev/null
    times+=("$(inject key space 50)")
done

gap='Abstand: [0-9]+,[0-9]{2} s'
lines=$(copy_of "${memo[@]}" "^($gap"$'\n'"){4}$gap\$")
echo "memo after releases during grabs and the presses after them:"
echo "$lines"
gaps_match_presses "$(printf '%s\n' "${times[@]}")" "$lines"
