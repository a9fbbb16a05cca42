#!/usr/bin/env bash
# Generated sequences of what a person does with the real program on a real X
# server: presses of "Ereignis" by mouse and by key, short and held, released
# while another client grabs the keyboard or another window has the focus;
# typing, selecting and dragging text in the display; pastes by Ctrl+V,
# Shift+Insert and the middle button from a clipboard or selection that
# another program owns, that holds a format nobody knows, or that nobody owns.
# After every step the program runs, every press shows one gap line, and the
# display holds the gap lines shown before and the new ones, each once, whole
# and on a line of its own, in order. At the end each gap is the time from
# its press to the next.
#   generated_use_test.sh PROGRAM PRESS_INJECTOR SEED STEPS
set -euo pipefail
source "$(dirname "$0")/../../harness/x_session.sh"
seed=$3
steps=$4
RANDOM=$seed

done_steps=()
fail() {
    echo "FAILED: $*" >&2
    echo "seed $seed, the steps:" >&2
    printf '  %s\n' "${done_steps[@]}" >&2
    echo "again: $0 PROGRAM PRESS_INJECTOR $seed ${#done_steps[@]}" >&2
    exit 1
}

start_session "$1" "$2"

read -r memo_x memo_y < <(awk '$1 == "{\"Memo_anzeige\"," { print $3 + 0, $4 + 0 }' \
    "$(dirname "$0")/../../window/Vovarazoruruzudevi.cpp")
# A point on the memo's text line N, of 13 pixels in the window's font.
point_on_line() { echo "$((memo_x + 5 + RANDOM % 260)) $((memo_y + 4 + 13 * $1 - 6))"; }
a_point() { point_on_line $((1 + RANDOM % 24)); }
pick() { shift $((RANDOM % $#)) && echo "$1"; }

# The moments of the presses, as the injector made them.
times=()
focus_on_ereignis=no
press() {
    times+=("$(inject "$@")")
}
click_ereignis() {
    press click "${ereignis[@]}" $((20 + RANDOM % 150))
    focus_on_ereignis=yes
}
# Keys press "Ereignis" while it has the focus; a click gives it.
ereignis_focused() { [ "$focus_on_ereignis" = yes ] || click_ereignis; }
# Space pressed and held, released where the window never hears of it.
held_and_released() {
    ereignis_focused
    press keydown space
    inject wait $((RANDOM % 900)) >/dev/null
    inject "$1" >/dev/null
    inject keyup space >/dev/null
    inject wait $((30 + RANDOM % 100)) >/dev/null
    inject "$2" >/dev/null
}

click_into_memo() {
    local at
    read -r -a at < <(a_point)
    inject click "${at[@]}" 0 >/dev/null
    focus_on_ereignis=no
}
type_text() {
    click_into_memo
    local letters=$((1 + RANDOM % 4))
    for ((i = 0; i < letters; i++)); do
        inject key "$(pick a b x y space Return)" 0 >/dev/null
    done
}
# The mouse goes down at one point and up at another, as a hand moves it;
# down on selected text, that drags it.
mouse_drag() {
    local from to step
    read -r -a from < <(a_point)
    read -r -a to < <(a_point)
    [ -z "${1:-}" ] || xdotool keydown ctrl
    xdotool mousemove --window "$window" "${from[@]}" mousedown 1
    for step in 1 2 3 4; do
        xdotool mousemove --window "$window" "$((from[0] + (to[0] - from[0]) * step / 4 + 3))" \
            "$((from[1] + (to[1] - from[1]) * step / 4))"
        sleep 0.05
    done
    xdotool mousemove --window "$window" "${to[@]}"
    sleep 0.1
    xdotool mouseup 1
    [ -z "${1:-}" ] || xdotool keyup ctrl
    focus_on_ereignis=no
}
drag_a_line() {
    click_into_memo
    inject key Home 0 >/dev/null
    inject key shift+End 0 >/dev/null
    mouse_drag "$@"
}
# What another program offers to paste, or nobody.
offer() {
    case $((RANDOM % 3)) in
    0) printf 'ab x' | xclip -selection "$1" -i &>/dev/null ;;
    1) printf 'x' | xclip -selection "$1" -t application/x-unknown -i &>/dev/null ;;
    2) inject disown "${1^^}" >/dev/null ;;
    esac
}
paste_into_memo() {
    local at
    case $((RANDOM % 3)) in
    0 | 1)
        offer clipboard
        click_into_memo
        inject key "$(pick ctrl+v shift+Insert)" 0 >/dev/null
        ;;
    2)
        offer primary
        read -r -a at < <(a_point)
        xdotool mousemove --window "$window" "${at[@]}" click 2
        focus_on_ereignis=no
        ;;
    esac
}

kinds=(click click key key hold grab focus type type select drag paste edit delete)
step() {
    local kind=$((RANDOM % 14))
    done_steps+=("${kinds[kind]}, after press ${#times[@]}")
    case $kind in
    0 | 1) click_ereignis ;;
    2 | 3)
        ereignis_focused
        press key "$(pick space Return KP_Enter)" $((20 + RANDOM % 200))
        ;;
    4)
        ereignis_focused
        press keydown space
        inject wait $((700 + RANDOM % 600)) >/dev/null
        inject keyup space >/dev/null
        ;;
    5) held_and_released grab ungrab ;;
    6) held_and_released focusaway focusback ;;
    7 | 8) type_text ;;
    9) mouse_drag ;;
    10) drag_a_line "$(pick '' ctrl)" ;;
    11) paste_into_memo ;;
    12)
        click_into_memo
        inject key "$(pick ctrl+a ctrl+z ctrl+shift+z BackSpace Delete)" 0 >/dev/null
        ;;
    13)
        click_into_memo
        inject key ctrl+a 0 >/dev/null
        inject key Delete 0 >/dev/null
        ;;
    esac
}

# The memo as a person gets it: click in, select all, copy. The memo has the
# focus then.
read_memo() {
    inject disown CLIPBOARD >/dev/null
    inject click $((memo_x + 270)) $((memo_y + 335)) 0 >/dev/null
    inject key ctrl+a 0 >/dev/null
    inject key ctrl+c 0 >/dev/null
    timeout 2 xclip -o -selection clipboard 2>/dev/null || true
}

gap='Abstand: [0-9]+,[0-9]{2} s'
shown=()
# Waits for the gap lines of all presses so far, and holds the memo to them.
check() {
    local want=$((${#times[@]} > 0 ? ${#times[@]} - 1 : 0)) text lines=() line try
    focus_on_ereignis=no
    for ((try = 0; try < 30; try++)); do
        ended "$app" && fail "the program ended: $(cat "$session_dir/program.log")"
        text=$(read_memo)
        # Read before the program copied: the memo is never empty once it
        # shows a gap.
        if [ -z "$text" ] && ((${#shown[@]} > 0)); then
            sleep 0.1
            continue
        fi
        lines=()
        while IFS= read -r line; do
            [[ $line == *Abstand* ]] || continue
            [[ $line =~ ^$gap$ ]] || fail "a gap line not whole: '$line' in: $text"
            lines+=("$line")
        done <<<"$text"
        ((${#lines[@]} <= want)) || fail "${#lines[@]} gap lines for $want gaps: $text"
        for ((i = 0; i < ${#shown[@]}; i++)); do
            [ "${lines[i]:-}" = "${shown[i]}" ] ||
                fail "gap line $((i + 1)) was '${shown[i]}', is '${lines[i]:-}': $text"
        done
        if ((${#lines[@]} == want)); then
            shown=("${lines[@]}")
            return 0
        fi
        sleep 0.1
    done
    fail "${#lines[@]} gap lines for $want gaps: $text"
}

for ((n = 0; n < steps; n++)); do
    step
    check
done
echo "seed $seed: ${#done_steps[@]} steps, ${#times[@]} presses, ${#shown[@]} gap lines"
gaps_match_presses "$(printf '%s\n' "${times[@]}")" "$(printf '%s\n' "${shown[@]}")"
