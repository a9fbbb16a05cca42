#!/usr/bin/env bash
# Pastes on Wayland that no owner of the clipboard can use to stop the
# window. 50 MB from wl-copy into the display while "Ereignis" is pressed
# 1 001 times: the presses show at once, the program keeps its connection to
# the compositor and shows every gap, and the display gets the paste's first
# 1 000 lines. Then an owner that never answers (a stopped wl-copy), pasted
# from into the display and into a value field: presses meanwhile show at once
# and count, at their own time. sway runs in a window of a private X server,
# whose keyboard and mouse XTest presses; the display is read as a screen
# reader reads it. In sway the program reads the clipboard itself; weston
# tells the program what the clipboard holds in a way only Qt can read. Prints how long the presses took to show, the program's
# peak memory and what the display got; lists every fault found, then fails.
# Run inside a session with a session bus (with_focus_listener.sh).
#   wayland_paste_test.sh PROGRAM PRESS_INJECTOR [BYTES]
# BYTES: the size of the large paste, 50 000 000 unless given; 990 (ten
# lines) tries the rest of the test without a large paste.
set -euo pipefail
source "$(dirname "$0")/../../harness/x_session.sh"
bytes=${3:-50000000}
gap='Abstand: [0-9]+,[0-9]{2} s'
x_line=$(printf 'x%.0s' $(seq 99))
# The lines of 99 x that go in: the display takes 100 000 characters of a paste.
pasted_lines=$((bytes / 99 < 1000 ? bytes / 99 : 1000))

# As wait_for, for checks that take time of their own: tries until SECONDS have passed.
wait_seconds() {
    local until=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < until)) || return 1
        sleep 0.1
    done
}

# The clipboard's owner: wl-copy in the foreground, so that $owner is the
# process that serves the pastes. It serves text from its arguments from
# memory, and text from stdin from a file in a directory of its own (under
# /tmp with wl-clipboard 2.1, under TMPDIR later), which it removes only when
# another owner takes the clipboard, not when it is killed: such an owner is
# ended so, also when the test fails, while sway still runs.
owner=
owner_keeps_a_file=
end_owner() {
    [ -n "$owner" ] || return 0
    kill -CONT "$owner" 2>/dev/null || true
    if [ -n "$owner_keeps_a_file" ] && ! ended "$owner"; then
        wl-copy --foreground -- - &>/dev/null &
        local successor=$!
        wait_for 10 ended "$owner" || stop "$owner"
        stop "$successor"
    else
        stop "$owner"
    fi
    owner=
}
# Only this shell: a process it starts, ended before it runs its program,
# runs the shell's exit trap as well.
trap '[ "$BASHPID" != $$ ] || { end_owner; end_session; }' EXIT

# AT-SPI's state bits of the window: bit 1, active, while it has the keyboard.
window_active() {
    local bits
    bits=$(call "$peer" "$form" org.a11y.atspi.Accessible.GetState | sed 's/uint32//g' |
        grep -o '[0-9]\+' | head -n 1)
    [ -n "$bits" ] && (((bits >> 1) & 1))
}
# A click on the form, where it has no control, gives the keyboard to the
# program's window again, wherever the clipboard's tools took it.
keyboard_back() {
    inject click 300 60 0 >/dev/null
    wait_for 10 window_active || fail "the window did not get the keyboard back"
}
offers_text() {
    ended "$owner" && fail "wl-copy ended: $(cat "$session_dir/wl-copy.log")"
    timeout 5 wl-paste --list-types 2>/dev/null | grep -qx 'text/plain;charset=utf-8'
}
large_text() { head -c "$bytes" /dev/zero | tr '\0' x | fold -w 99; }
# Makes wl-copy the owner of TEXT or, without it, of large_text's.
own_clipboard() {
    local previous=$owner
    [ -z "$previous" ] || kill -CONT "$previous" 2>/dev/null || true
    if [ $# -gt 0 ]; then
        wl-copy --foreground --type text/plain -- "$1" 2>>"$session_dir/wl-copy.log" &
        owner_keeps_a_file=
    else
        large_text | TMPDIR=$session_dir wl-copy --foreground --type text/plain \
            2>>"$session_dir/wl-copy.log" &
        owner_keeps_a_file=yes
    fi
    owner=$!
    # The owner before ends once the new one has the clipboard. Generous:
    # wl-copy first copies stdin to its file.
    if [ -n "$previous" ]; then
        wait_for 30 ended "$previous" || fail "wl-copy did not take the clipboard over"
    fi
    wait_seconds 30 offers_text || fail "wl-copy does not own the clipboard"
    keyboard_back
}

# The program ending fails the test at once; other faults are listed at the end.
faults=()
running() { ! ended "$app" || fail "the program ended: $(cat "$session_dir/program.log")"; }
times=()
delays=()
delays_within_500_ms() {
    echo "$1: presses shown after ${delays[*]} ms"
    local delay
    for delay in "${delays[@]}"; do
        if [ "$delay" = - ]; then
            faults+=("$1: a press did not show within 2 s")
        elif ((delay >= 500)); then
            faults+=("$1: a press took $delay ms to show")
        fi
    done
}
count_in_text() { grep -cE "^$1\$" <<<"$text" || true; }

start_display
start_sway_program "$1" "$2"

# The paste, then five clicks on "Ereignis", the first of which starts the
# measurement, and 996 taps, a few ms apart; the clicks and every 200th tap
# are watched till they show. A compositor may stamp input when it reads it,
# so that a key's release and next press that it reads at once carry one
# stamp, as from a held key that X repeats, and count as one press: the taps
# are of Space, Return and Enter in turn, each of which presses the button,
# and the watched ones come alone.
own_clipboard
inject click "${memo[@]}" 0 >/dev/null
pasted_at=$(date +%s%N)
inject key ctrl+v 0 >/dev/null
for _ in 1 2 3 4 5; do
    press_shown "${ereignis[0]},${ereignis[1]}"
    inject wait 100 >/dev/null
done
keys=(space Return KP_Enter)
for ((tap = 1; tap <= 996; tap++)); do
    if ((tap % 200 == 0)); then
        inject wait 50 >/dev/null
        press_shown space
        inject wait 50 >/dev/null
    else
        inject key "${keys[tap % 3]}" 2 >/dev/null
        inject wait 2 >/dev/null
    fi
done
echo "1001 presses in $((($(date +%s%N) - pasted_at) / 1000000)) ms after Ctrl+V"
delays_within_500_ms "a paste of $bytes bytes"
shows_every_gap_and_the_paste() {
    running
    text=$(shown)
    [ "$(count_in_text "$gap")" -eq 1000 ] && [ "$(count_in_text "$x_line")" -eq "$pasted_lines" ]
}
if wait_seconds 30 shows_every_gap_and_the_paste; then
    echo "every gap and the paste shown $((($(date +%s%N) - pasted_at) / 1000000)) ms after Ctrl+V"
else
    faults+=("after the paste of $bytes bytes the display shows $(count_in_text "$gap") gaps, not 1000, and $(count_in_text "$x_line") lines of the paste, not $pasted_lines")
fi
running
echo "peak memory: $(awk '/VmHWM/ { print $2, $3 }' "/proc/$app/status")"

# An owner that never answers, a new one for each paste; each paste ends
# after the program's patience of 2 s.
paste_and_press() {
    own_clipboard "nie geliefert"
    kill -STOP "$owner"
    delays=()
    inject click "$2" "$3" 0 >/dev/null
    inject key ctrl+v 0 >/dev/null
    for _ in 1 2 3 4 5; do
        press_shown "${ereignis[0]},${ereignis[1]}"
        inject wait 100 >/dev/null
    done
    delays_within_500_ms "$1"
    sleep 2.5
    running
}
text=$(shown) || fail "the display cannot be read"
gaps_before=$(count_in_text "$gap")
times=()
paste_and_press "a clipboard owner that never answers" "${memo[@]}"
paste_and_press "the same, into a value field" "${edit_stabw[@]}"
end_owner
# Each press counts, at its time: the compositor's stamps may be late on a
# busy machine, but by far less than the 150 ms allowed here.
shows_ten_gaps_more() {
    running
    text=$(shown)
    [ "$(count_in_text "$gap")" -eq $((gaps_before + 10)) ]
}
if wait_seconds 20 shows_ten_gaps_more; then
    paste <(printf '%s\n' "${times[@]}" | intervals) <(grep -E "^$gap\$" <<<"$text" | tail -n 9 | gaps_ms) |
        awk '{ d = $3 - $1; d = d < 0 ? -d : d; printf "pressed %.1f ms apart, shown %d ms\n", $1, $3
               if (d > 150) bad = 1 } END { exit bad }' ||
        faults+=("a gap is off by more than 150 ms from its presses")
else
    faults+=("after ten presses more the display shows $(count_in_text "$gap") gaps, not $((gaps_before + 10))")
fi

if grep -i wayland "$session_dir/program.log" >&2; then
    faults+=("the program's messages on Wayland, above")
fi
if [ ${#faults[@]} -gt 0 ]; then
    printf '%s\n' "${faults[@]}" >&2
    fail "${#faults[@]} faults"
fi
