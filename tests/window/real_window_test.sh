#!/usr/bin/env bash
# The real program in a real window on a virtual X server, used as a person
# would: presses on "Ereignis" while the program is stopped, held for a human,
# overlapping, by key and by mouse, then clicks on the other buttons; results
# read back through the clipboard.
# Leaves a screenshot behind.
#   real_window_test.sh PROGRAM PRESS_INJECTOR GRAB_WINDOW SCREENSHOT.png
set -euo pipefail
program=$1
injector=$2
grab_window=$3
screenshot=$4

source "$(dirname "$0")/../../harness/x_session.sh"
start_session "$program" "$injector"

# Every press on "Ereignis" is an event; its moment is kept for the check.
times=()
press() {
    times+=("$(inject "$@")")
}

# Presses while the program is stopped, before it has seen any input: it
# handles them late, all at once, and still shows the gaps between them.
kill -STOP "$app"
for _ in 1 2 3 4 5; do
    press key space 30
    inject wait 300 >/dev/null
done
inject wait 9500 >/dev/null
kill -CONT "$app"

# Presses each held as long as people hold them: the gaps run from press to
# press, whatever the holds. A key held for 1.5 s, repeating, is one press.
for held in "click ${ereignis[*]} 250" "key space 50" "click ${ereignis[*]} 60" "key space 240" \
    "key Return 200" "key space 1500" "click ${ereignis[*]} 230" "key KP_Enter 70"; do
    press $held
    inject wait 300 >/dev/null
done

# Two lanes: a press that begins while another is held is an event of its own.
overlapping=(
    "keydown space" "keydown Return" "keyup space" "keyup Return"
    "keydown space" "buttondown ${ereignis[*]}" "keyup space" "buttonup"
    "buttondown ${ereignis[*]}" "keydown KP_Enter" "buttonup" "keyup KP_Enter"
)
for step in "${overlapping[@]}"; do
    case $step in
    *down*) press $step ;;
    *) inject $step >/dev/null ;;
    esac
    inject wait 70 >/dev/null
done
inject wait 300 >/dev/null

# A double click is two presses; a click on "Statistik" leaves the keys on "Ereignis".
press click "${ereignis[@]}" 30
inject wait 100 >/dev/null
press click "${ereignis[@]}" 30
inject wait 300 >/dev/null
press key space 50
inject wait 300 >/dev/null
inject click "${statistik[@]}" 50 >/dev/null
inject wait 300 >/dev/null
press key space 50
inject wait 300 >/dev/null
press key space 50

gap='Abstand: [0-9]+,[0-9]{2} s'
pattern="^$gap"
for ((i = 2; i < ${#times[@]}; i++)); do pattern+=$'\n'"$gap"; done
lines=$(copy_of "${memo[@]}" "$pattern\$")
echo "memo after ${#times[@]} presses:"
echo "$lines"
# A gap timed at the release would be off by 170 ms or more here.
gaps_match_presses "$(printf '%s\n' "${times[@]}")" "$lines"

# Back on "Ereignis" by keyboard: Tab from the memo runs through the tab order.
inject key Tab 0 >/dev/null
for _ in $(seq 6); do inject key Tab 0 >/dev/null; done
inject key space 0 >/dev/null
gaps=${#times[@]}
copy_of "${memo[@]}" "$pattern"$'\n'"$gap\$" >/dev/null

inject click "${statistik[@]}" 0 >/dev/null
stabw=$(copy_of "${edit_stabw[@]}" '^[0-9]+,[0-9]{2}$')
minimum=$(copy_of "${edit_min[@]}" '^[0-9]+,[0-9]{2}$')
echo "Statistik: stabw $stabw, minimum $minimum"

# Twenty lines, one per class, counting the gaps.
inject click "${tabelle[@]}" 0 >/dev/null
table=$(copy_of "${memo[@]}" '^Intervall 0 \.\. 2 s :[0-9]+'$'\n''Intervall 2 \.\. 4 s :')
[ "$(printf '%s\n' "$table" | wc -l)" -eq 20 ] || fail "table has not 20 lines: $table"
[ "$(printf '%s\n' "$table" | tail -n 1 | cut -d: -f1)" = "Intervall 38 .. maximum s " ] ||
    fail "last line: $table"
counted=$(printf '%s\n' "$table" | awk -F: '{ n += $2 } END { print n }')
[ "$counted" -eq "$gaps" ] || fail "the table counts $counted gaps, not $gaps"

inject click 540 340 0 >/dev/null # below the text: ends the selection the copy left
sleep 0.2
"$grab_window" "$window" "$screenshot"
echo "screenshot: $screenshot"

inject click "${ende[@]}" 0 >/dev/null
status=0
wait_for_exit 10 "$app" || fail "ENDE did not end the program"
wait "$app" || status=$?
app=
[ "$status" -eq 0 ] || fail "ENDE ended the program with status $status"
echo "ENDE: status 0"
