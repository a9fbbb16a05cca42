#!/usr/bin/env bash
# How true the shown gaps are to the presses that made them, on a private
# Xvfb, with presses injected by one XTest process: for each case the largest
# and the mean |shown gap - time between the presses| over 40 gaps, and the
# number of events that one key held for 2 s makes.
#
#   bench/press_timing.sh [BUILD_DIR] [PROGRAM]     (defaults: build/release, its program)
set -euo pipefail

build=${1:-build/release}
program=${2:-$build/window/abstandsmessung}
injector=$build/harness/press_injector

source "$(dirname "$0")/../harness/x_session.sh"
start_session "$program" "$injector"
gaps=40
RANDOM=20261216

# The last `count` gaps in ms, once the memo shows `lines` gap lines after
# the class table. (The injector's pipes are not there in a pipeline.)
last_gaps() {
    local lines=$1 count=$2 gap=$'\n''Abstand: -?[0-9]+[.,][0-9]{2} s' text
    text=$(copy_of "${memo[@]}" "maximum s :[0-9]+($gap){$lines}\$")
    printf '%s\n' "$text" | tail -n "$count" | gaps_ms
}

# Each line: the time between two presses as the injector saw it, by the X
# server's stamps, and the gap shown.
report() {
    local name=$1 table=$2
    awk -v name="$name" '
        function abs(x) { return x < 0 ? -x : x }
        { d = abs($3 - $1); s = abs($3 - $2); sum += d; if (d > max) max = d; if (s > smax) smax = s }
        END { printf "%-34s %3d gaps  largest %5.1f ms  mean %4.1f ms  (by stamps: largest %d ms)\n",
                     name, NR, max, sum / NR, smax }' "$table"
}

# Presses on "Ereignis" of one kind, each held `hold` ms plus up to 200 ms
# more at random, 150 to 500 ms apart. The table empties the memo; the click
# on "Ereignis" after it brings the focus back, with a gap line of its own.
measure() {
    local name=$1 press=$2 hold=$3
    inject click "${tabelle[@]}" 0 >/dev/null
    inject click "${ereignis[@]}" 0 >/dev/null
    : >"$session_dir/times"
    for ((i = 0; i <= gaps; i++)); do
        inject "$press $((hold + RANDOM % (hold > 0 ? 201 : 1)))" >>"$session_dir/times"
        inject wait $((150 + RANDOM % 351)) >/dev/null
    done
    last_gaps $((gaps + 2)) "$gaps" >"$session_dir/shown"
    paste -d' ' <(intervals <"$session_dir/times") "$session_dir/shown" >"$session_dir/table"
    report "$name" "$session_dir/table"
}

inject click "${ereignis[@]}" 0 >/dev/null # starts the measurement
measure "Space, held 50-250 ms" "key space" 50
measure "mouse, held 50-250 ms" "click ${ereignis[*]}" 50
measure "Enter, held 50-250 ms" "key Return" 50

busy=()
for _ in 1 2; do
    (while :; do :; done) &
    busy+=($!)
done
measure "Space, held 50-250 ms, cores busy" "key space" 50
measure "mouse, instant, cores busy" "click ${ereignis[*]}" 0
kill "${busy[@]}"

# A paste of 1 MB without line breaks keeps the program busy for a while; a
# press made meanwhile is handled late, and the one after it on time.
line=$(head -c 1000000 /dev/zero | tr '\0' x)
: >"$session_dir/paste_times" >"$session_dir/paste_shown"
for ((round = 0; round < gaps / 2; round++)); do
    inject click "${tabelle[@]}" 0 >/dev/null
    printf '%s' "$line" | xclip -selection clipboard
    inject click "${ereignis[@]}" 0 >"$session_dir/times"
    inject wait $((150 + RANDOM % 351)) >/dev/null
    inject click "${memo[@]}" 0 >/dev/null
    inject key ctrl+v 0 >/dev/null
    inject click "${ereignis[@]}" 0 >>"$session_dir/times"
    inject wait $((150 + RANDOM % 351)) >/dev/null
    inject click "${ereignis[@]}" 0 >>"$session_dir/times"
    intervals <"$session_dir/times" >>"$session_dir/paste_times"
    last_gaps 3 2 >>"$session_dir/paste_shown"
done
paste -d' ' "$session_dir/paste_times" "$session_dir/paste_shown" >"$session_dir/table"
report "around a 1 MB paste" "$session_dir/table"

# The gap lines after the first one after the class table, in ms, however
# many there are, once the program has had a moment for the last press.
all_gaps() {
    local text
    inject wait 500 >/dev/null
    text=$(copy_of "${memo[@]}" 'maximum s :[0-9]+')
    printf '%s\n' "$text" | sed -n '/^Abstand/p' | tail -n +2 | gaps_ms
}

# Empties the memo and starts the times with a click on "Ereignis", which
# brings the focus back to it; its gap line is the first after the table.
restart() {
    inject click "${tabelle[@]}" 0 >/dev/null
    inject click "${ereignis[@]}" 0 >"$session_dir/times"
}

# Presses whose lines may be lost: how many gaps are shown of how many made,
# and, where all are shown, how true they are.
report_events() {
    local name=$1 shown
    shown=$(wc -l <"$session_dir/shown")
    if [ "$shown" -ne "$(intervals <"$session_dir/times" | wc -l)" ]; then
        printf '%-34s %3d of %d gaps shown\n' "$name" "$shown" "$(intervals <"$session_dir/times" | wc -l)"
        return
    fi
    paste -d' ' <(intervals <"$session_dir/times") "$session_dir/shown" >"$session_dir/table"
    report "$name" "$session_dir/table"
}

# Two lanes: Space and Return by turns, 100 ms apart, each held 150 ms.
restart
for ((i = 0; i <= gaps; i++)); do
    keys=(space Return)
    inject keydown "${keys[i % 2]}" >>"$session_dir/times"
    inject wait 50 >/dev/null
    ((i == 0)) || inject keyup "${keys[(i + 1) % 2]}" >/dev/null
    inject wait 50 >/dev/null
done
inject keyup "${keys[gaps % 2]}" >/dev/null
all_gaps >"$session_dir/shown"
report_events "Space and Return overlapping"

# Space held while the mouse button goes down on the button, and the reverse.
restart
for ((i = 0; i <= gaps / 2; i++)); do
    inject keydown space >>"$session_dir/times"
    inject wait 60 >/dev/null
    inject buttondown "${ereignis[@]}" >>"$session_dir/times"
    inject wait 60 >/dev/null
    inject keyup space >/dev/null
    inject wait 60 >/dev/null
    inject buttonup >/dev/null
    inject wait 150 >/dev/null
done
all_gaps >"$session_dir/shown"
report_events "Space and mouse overlapping"

# Presses 300 ms apart while the program is stopped for 12 s.
restart
kill -STOP "$app"
for _ in 1 2 3 4 5 6; do
    inject key space 50 >>"$session_dir/times"
    inject wait 250 >/dev/null
done
inject wait 5100 >/dev/null
inject wait 5100 >/dev/null
kill -CONT "$app"
all_gaps >"$session_dir/shown"
report_events "6 presses while stopped for 12 s"

# From the press to the line on screen, each press held 100 ms.
for case in "Space:space" "mouse:${ereignis[0]},${ereignis[1]}"; do
    inject click "${tabelle[@]}" 0 >/dev/null
    inject click "${ereignis[@]}" 0 >/dev/null
    : >"$session_dir/shown_at"
    for ((i = 0; i < 20; i++)); do
        inject wait $((150 + RANDOM % 351)) >/dev/null
        inject shown "${case#*:}" 100 $(rect_of Memo_anzeige) >>"$session_dir/shown_at"
    done
    awk -v name="${case%%:*} held 100 ms" '
        $2 == "-" { missing++; next }
        { d = $2 - $1; sum += d; if (d > max) max = d; n++ }
        END { printf "%-34s press to line: mean %5.1f ms, largest %5.1f ms%s\n", name,
                     sum / n, max, missing ? ", " missing " not shown" : "" }' "$session_dir/shown_at"
done

# One key held for 2 s while the display server repeats it: events recorded.
for key in Return space; do
    inject click "${tabelle[@]}" 0 >/dev/null
    inject click "${ereignis[@]}" 0 >/dev/null
    inject wait 300 >/dev/null
    inject key "$key" 2000 >/dev/null
    inject wait 1000 >/dev/null
    # The click before the key makes a gap line of its own.
    text=$(copy_of "${memo[@]}" 'maximum s :[0-9]+')
    events=$(printf '%s\n' "$text" | grep -c '^Abstand' || true)
    printf '%-34s %d events (1 is right)\n' "$key held for 2 s" $((events - 1))
done
