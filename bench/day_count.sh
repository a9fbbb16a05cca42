#!/usr/bin/env bash
# A day's count in a real window: PRESSES presses of "Ereignis" on a private
# Xvfb, then each action in the display and on the buttons, five times, timed
# from the key or click to the first change on screen, as the press injector
# sees it.
#
#   bench/day_count.sh [BUILD_DIR] [PRESSES]     (defaults: build/release, 20000)
set -euo pipefail

build=${1:-build/release}
presses=${2:-20000}
program=$build/window/abstandsmessung
injector=$build/harness/press_injector

source "$(dirname "$0")/../harness/x_session.sh"
start_session "$program" "$injector"
memo_region=$(rect_of Memo_anzeige)
stabw_region=$(rect_of Edit_stabw)

# A release and the next press at the same millisecond would be one key's
# repeat to Qt, as the X server sends them for a key held down.
for ((i = 0; i <= presses; i++)); do
    inject key space 0 >/dev/null
    inject wait 2 >/dev/null
done
# Once the program has caught up with the presses.
for _ in $(seq 120); do
    text=$(copy_of "${memo[@]}" Abstand)
    lines=$(grep -c '^Abstand' <<<"$text")
    [ "$lines" -ge "$presses" ] && break
    sleep 1
done
printf '%d gap lines shown\n' "$lines"

# Times the action KEYS|X,Y: ROUNDS times the preparing injector commands
# PREPARE (separated by ';'), the action, watched in REGION, and the commands
# UNDO, untimed.
timed() {
    local name=$1 rounds=$2 prepare=$3 action=$4 region=$5 undo=$6 answer times=()
    local -a commands
    for ((round = 0; round < rounds; round++)); do
        IFS=';' read -r -a commands <<<"$prepare"
        for command in "${commands[@]}"; do
            inject "$command" >/dev/null
        done
        inject wait 300 >/dev/null
        # Released at once: the buttons other than "Ereignis" act on release.
        answer=$(inject shown "$action" 0 $region)
        times+=("$(awk '{ print $2 == "-" ? "-" : sprintf("%.0f", $2 - $1) }' <<<"$answer")")
        IFS=';' read -r -a commands <<<"$undo"
        for command in "${commands[@]}"; do
            inject "$command" >/dev/null
        done
    done
    printf '%-32s %s ms\n' "$name" "${times[*]}"
}

printf 'with %d gap lines, to the first change on screen:\n' "$presses"
timed "a click on Ereignis" 5 "" "${ereignis[0]},${ereignis[1]}" "$memo_region" ""
# A line of the user's own after the gap lines, which the edits over all
# remove and Ctrl+Z brings back; the gap lines themselves stay.
inject click "${memo[@]}" 0 >/dev/null
inject key ctrl+End 0 >/dev/null
inject key Return 0 >/dev/null
inject key x 0 >/dev/null
timed "a character typed at the end" 5 "key ctrl+End 0" x "$memo_region" "key BackSpace 0"
timed "Ctrl+A" 5 "key ctrl+End 0" ctrl+a "$memo_region" ""
timed "Shift+Up" 5 "key ctrl+End 0" shift+Up "$memo_region" ""
# Apart by more than Qt's double-click interval.
timed "Shift+click" 5 "key ctrl+End 0;keydown shift" "${memo[0]},$((memo[1] - 100))" \
    "$memo_region" "keyup shift;wait 500"
timed "a character typed over all" 5 "key ctrl+a 0" x "$memo_region" "key ctrl+z 0"
timed "Delete over all" 5 "key ctrl+a 0" Delete "$memo_region" "key ctrl+z 0"
timed "Ctrl+Z of Delete over all" 5 "key ctrl+a 0;key Delete 0" ctrl+z "$memo_region" ""
timed "Ctrl+Shift+Z of it" 5 "key ctrl+a 0;key Delete 0;key ctrl+z 0" ctrl+shift+z \
    "$memo_region" "key ctrl+z 0"
printf 'erste Zeile\nzweite Zeile\ndritte Zeile\n' | xclip -selection clipboard
timed "three lines pasted" 5 "key ctrl+End 0" ctrl+v "$memo_region" "key ctrl+z 0"
timed "Statistik" 5 "click ${edit_stabw[*]} 0;key ctrl+a 0;key Delete 0" \
    "${statistik[0]},${statistik[1]}" "$stabw_region" ""
# The first empties the display; the others have 20 lines to replace.
timed "Tabelle" 1 "" "${tabelle[0]},${tabelle[1]}" "$memo_region" ""
