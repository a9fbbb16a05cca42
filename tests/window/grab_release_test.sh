#!/usr/bin/env bash
# Space released while another client grabs the keyboard, as a screen locker
# or a pop-up menu does, or while another window has the focus for a moment:
# the window never hears of the release. Held shortly, and past the key
# repeat delay: the presses after it are an event each, at their own times,
# however soon they come.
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

# Released in another window that had the focus for 80 ms.
inject wait 300 >/dev/null
times+=("$(inject keydown space)")
inject wait 100 >/dev/null
inject focusaway >/dev/null
inject keyup space >/dev/null
inject wait 80 >/dev/null
inject focusback >/dev/null
inject wait 250 >/dev/null
times+=("$(inject key space 50)")

gap='Abstand: [0-9]+,[0-9]{2} s'
lines=$(copy_of "${memo[@]}" "^($gap"$'\n'"){6}$gap\$")
echo "memo after releases the window never heard of, and the presses after them:"
echo "$lines"
gaps_match_presses "$(printf '%s\n' "${times[@]}")" "$lines"
