#!/usr/bin/env bash
# Generated sequences of what a person does with the real program on a real X
# server: presses of "Ereignis" by mouse and by key, short and held, released
# while another client grabs the keyboard or another window has the focus, or
# clicked while a context menu of the window is open; typing, selecting and
# dragging text in the display; pastes by Ctrl+V, Shift+Insert and the middle
# button from a clipboard or selection that another program owns, that holds
# a format nobody knows or control characters, or that nobody owns; and a copy
# of the whole display pasted at its end or its start.
# After every step the program runs, every press shows one gap line, at the
# end of the display, and the display holds the gap lines shown before, in
# order, whole and on lines of their own, and no control characters but tab
# and line break. Copies of gap lines that the user pasted may stand among
# them, and what the user does to a copy is the user's. At the end each gap
# is the time from its press to the next.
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

read -r memo_x memo_y _ < <(rect_of Memo_anzeige)
# Random choices are made in this shell, into $picked and $point: a subshell
# seeds RANDOM anew, and the seed would not repeat the sequence.
pick() { picked=${*:RANDOM % $# + 1:1}; }
# A point on the memo's text line N, of 13 pixels in the window's font.
point_on_line() { point=($((memo_x + 5 + RANDOM % 260)) $((memo_y + 4 + 13 * $1 - 6))); }
a_point() { point_on_line $((1 + RANDOM % 24)); }
# What the current step chose, for the list of steps that a failure prints.
note() { done_steps[-1]+=" ($*)"; }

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

shown_windows() { xdotool search --all --onlyvisible --pid "$app" 2>/dev/null | wc -l; }
menu_open() { [ "$(shown_windows)" -gt 1 ]; }
menu_closed() { [ "$(shown_windows)" -eq 1 ]; }
# A context menu of the display or of a value field, and a click on
# "Ereignis" that closes it and presses. A key typed into the menu is the
# menu's; Escape closes it before the click.
menu_then_click() {
    pick memo edit_stabw edit_min
    local place=$picked
    local -n middle=$place
    pick none none space Escape
    note "$place, $picked"
    xdotool mousemove --window "$window" "${middle[@]}" click 3
    wait_for 5 menu_open || fail "no context menu opened on the $place"
    if [ "$picked" != none ]; then
        inject key "$picked" 20 >/dev/null
    fi
    if [ "$picked" = Escape ]; then
        wait_for 5 menu_closed || fail "Escape left the $place's menu open"
    fi
    press click "${ereignis[@]}" $((20 + RANDOM % 150))
    wait_for 5 menu_closed || fail "the $place's menu stayed open after a click on Ereignis"
}

click_into_memo() {
    a_point
    inject click "${point[@]}" 0 >/dev/null
    focus_on_ereignis=no
}
type_text() {
    click_into_memo
    local letters=$((1 + RANDOM % 4)) i
    for ((i = 0; i < letters; i++)); do
        pick a b x y space Return
        inject key "$picked" 0 >/dev/null
    done
}
# The mouse goes down at one point and up at another, as a hand moves it;
# down on selected text, that drags it.
mouse_drag() {
    local from to step
    a_point
    from=("${point[@]}")
    a_point
    to=("${point[@]}")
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
# With Ctrl the line is copied: a copy of a gap line that it holds, too.
drag_a_line() {
    click_into_memo
    inject key Home 0 >/dev/null
    inject key shift+End 0 >/dev/null
    [ -z "$1" ] || copies=$((copies + $(most_in_a_line "$memo_before" "$copies")))
    mouse_drag "$@"
}
# Text that xclip offers in the selection in one format, once it owns the
# selection: it takes it in the background.
offer_by_xclip() {
    printf %b "$3" >"$session_dir/offered"
    xclip -selection "$1" -t "$2" -i "$session_dir/offered" &>/dev/null
    wait_for 5 offered "$@" || fail "xclip did not take the $1 selection"
}
offered() { timeout 2 xclip -o -selection "$1" -t "$2" 2>/dev/null | cmp -s - "$session_dir/offered"; }
# What another program offers to paste, or nobody; $lands tells whether a
# paste of it brings text.
offer() {
    case $((RANDOM % 3)) in
    0)
        offer_by_xclip "$1" UTF8_STRING 'ab x'
        lands=yes
        ;;
    1) offer_by_xclip "$1" application/x-unknown x ;;
    2) inject disown "${1^^}" >/dev/null ;;
    esac
}
# Text with NUL, other C0 and C1 controls, DEL, and line breaks of CR LF and CR.
offer_controls() {
    offer_by_xclip "$1" UTF8_STRING 'a\0b\x01c\r\nd\x7f\te\xc2\x85f\rg'
    lands=yes
}
paste_into_memo() {
    local offered_by=$1
    case $((RANDOM % 3)) in
    0 | 1)
        "$offered_by" clipboard
        click_into_memo
        pick ctrl+v shift+Insert
        inject key "$picked" 0 >/dev/null
        ;;
    2)
        "$offered_by" primary
        a_point
        xdotool mousemove --window "$window" "${point[@]}" click 2
        focus_on_ereignis=no
        ;;
    esac
}
# The whole display copied and pasted at its end or its start: the memo
# shows what the last check read.
paste_a_copy() {
    click_into_memo
    inject key ctrl+a 0 >/dev/null
    inject key ctrl+c 0 >/dev/null
    pick End Home
    copied_to=$picked
    note "$copied_to"
    inject key "ctrl+$copied_to" 0 >/dev/null
    inject key ctrl+v 0 >/dev/null
    copies=$((copies + $(capitals "$memo_before")))
    [ ! -s "$memo_before" ] || lands=yes
}

kinds=(click click key key hold grab focus menu menu type type select drag paste controls copy
    edit delete)
step() {
    local kind=${kinds[RANDOM % ${#kinds[@]}]}
    # Each copy doubles the display; a long one loses its copies instead.
    [ "$kind" != copy ] || (($(wc -l <"$memo_before") <= 400)) || kind=delete
    done_steps+=("$kind, after press ${#times[@]}")
    lands=no
    case $kind in
    click | key | hold | grab | focus | menu) expect=appended ;;
    copy | delete) expect=$kind ;;
    *) expect=edited ;;
    esac
    case $kind in
    click) click_ereignis ;;
    key)
        ereignis_focused
        pick space Return KP_Enter
        press key "$picked" $((20 + RANDOM % 200))
        ;;
    hold)
        ereignis_focused
        press keydown space
        inject wait $((700 + RANDOM % 600)) >/dev/null
        inject keyup space >/dev/null
        ;;
    grab) held_and_released grab ungrab ;;
    focus) held_and_released focusaway focusback ;;
    menu) menu_then_click ;;
    type) type_text ;;
    select) mouse_drag ;;
    drag)
        pick '' ctrl
        drag_a_line "$picked"
        ;;
    paste) paste_into_memo offer ;;
    controls) paste_into_memo offer_controls ;;
    copy) paste_a_copy ;;
    edit)
        click_into_memo
        pick ctrl+a ctrl+z ctrl+shift+z BackSpace Delete
        inject key "$picked" 0 >/dev/null
        ;;
    delete)
        click_into_memo
        inject key ctrl+a 0 >/dev/null
        inject key Delete 0 >/dev/null
        ;;
    esac
}

# The display as the last check read it, and as it reads now: the bytes as
# the program copied them, NULs too.
memo_before=$session_dir/memo_before
memo_now=$session_dir/memo_now
expected=$session_dir/expected
# Qt offers the clipboard in forms that xclip does not.
program_owns_clipboard() {
    timeout 2 xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -qx SAVE_TARGETS
}
# The memo as a person gets it, into $memo_now: click in, select all, copy.
# The memo has the focus then. Each check leaves the clipboard to nobody, so
# that a copy of the program's is one of the memo after the step, but for the
# copy that a step pasted, of the memo before it. Of an empty memo the
# program copies nothing, and this fails.
read_memo() {
    inject click $((memo_x + 270)) $((memo_y + 335)) 0 >/dev/null
    inject key ctrl+a 0 >/dev/null
    inject key ctrl+c 0 >/dev/null
    : >"$memo_now"
    wait_for 1 program_owns_clipboard &&
        timeout 2 xclip -o -selection clipboard >"$memo_now" 2>/dev/null
}
display() { head -c 3000 "$memo_now" | cat -v; }
holds_no_control_characters() {
    if LC_ALL=C grep -q -a -P '[\x00-\x08\x0b-\x1f\x7f]|\xc2[\x80-\x9f]' "$memo_now"; then
        fail "control characters in the display: $(display)"
    fi
}

gap='Abstand: [0-9]+,[0-9]{2} s'
# The program's gap lines so far.
shown=()
# How many gap lines the user's text may hold: copies pasted or dragged since
# the last gap line, which empties the undo history, and those there then.
# Only the program writes a capital A.
copies=0
capitals() { tr -cd A <"$1" | wc -c; }
# The most capital As in a line, and no more than $2.
most_in_a_line() {
    awk -F A -v most=0 -v cap="$2" 'NF - 1 > most { most = NF - 1 } END { print most < cap ? most : cap }' "$1"
}

# The whole gap lines of the display, into $gaps. A line that holds a gap
# line and more is a copy that the user edited; without copies it fails.
take_gap_lines() {
    local line
    gaps=()
    while IFS= read -r line || [ -n "$line" ]; do
        [[ $line == *Abstand* ]] || continue
        if [[ $line =~ ^$gap$ ]]; then
            gaps+=("$line")
        elif ((copies == 0)); then
            fail "a gap line not whole: '$line' in: $(display)"
        fi
    done <"$memo_now"
}
# Whether the gap lines shown before stand in order among the first $1 of $gaps.
shown_in_order() {
    local i=0 j
    for ((j = 0; j < $1 && i < ${#shown[@]}; j++)); do
        if [ "${gaps[j]}" = "${shown[i]}" ]; then
            i=$((i + 1))
        fi
    done
    ((i == ${#shown[@]}))
}
# The new gap lines are the display's last ones; those before them hold the
# gap lines shown before; the rest are copies.
holds_gap_lines() {
    local want=$1 new=$(($1 - ${#shown[@]}))
    ((${#gaps[@]} <= want + copies)) ||
        fail "${#gaps[@]} gap lines for $want gaps and at most $copies copies: $(display)"
    shown_in_order $((${#gaps[@]} - new)) ||
        fail "the gap lines shown before, ${shown[*]}, no longer in order: $(display)"
    new_lines=("${gaps[@]:${#gaps[@]}-new}")
}

is_expected() {
    cmp -s "$expected" "$memo_now" ||
        fail "$1; the difference: $(diff <(cat -v "$expected") <(cat -v "$memo_now") | head -n 20)"
}
# After presses alone the display is the one before, and the new gap lines
# after it on lines of their own.
appended() {
    local IFS=$'\n'
    {
        cat "$memo_before"
        if ((${#new_lines[@]} > 0)) && [ -n "$(tail -c 1 "$memo_before")" ]; then
            echo
        fi
        printf '%s' "${new_lines[*]}"
    } >"$expected"
    is_expected "presses changed more than their gap lines"
}
# Whether the display before has a line of the program's at its end (End) or
# start (Home): the last step wrote one there, or there are no copies.
program_line_at() {
    local line
    if [ "$1" = End ]; then
        [ "$program_at_end" = no ] || return 0
        [ -n "$(tail -c 1 "$memo_before")" ] || return 1
        line=$(tail -n 1 "$memo_before")
    else
        line=$(head -n 1 "$memo_before")
    fi
    [[ $line =~ ^$gap$ ]] && (($(capitals "$memo_before") == ${#shown[@]}))
}
# The copy stands next to the display before: on lines of its own next to a
# program line, else as pasted.
copied() {
    { cat "$memo_before" && echo && cat "$memo_before"; } >"$expected"
    cmp -s "$expected" "$memo_now" && return 0
    program_line_at "$copied_to" &&
        is_expected "the copy pasted at $copied_to joins a line of the program's"
    cat "$memo_before" "$memo_before" >"$expected"
    is_expected "the copy pasted at $copied_to is not the display twice"
}
# All the user's text deleted: the program's lines are left, one a line.
deleted() {
    local IFS=$'\n'
    printf '%s' "${shown[*]}" >"$expected"
    is_expected "Ctrl+A Delete left more than the program's lines"
}

# Whether the read shows the step's outcome: every gap line, and a paste
# that brings text, which comes a moment later. Both change the display.
settled() {
    ((${#gaps[@]} >= $1)) || return 1
    if [ "$lands" = yes ] || (($1 > ${#shown[@]})); then
        if cmp -s "$memo_before" "$memo_now"; then
            return 1
        fi
    fi
}
may_be_empty() { (($1 == 0)) && { [ "$expect" != appended ] || [ ! -s "$memo_before" ]; }; }
# Waits for the outcome of the step, and holds the display to the model.
check() {
    local want=$((${#times[@]} > 0 ? ${#times[@]} - 1 : 0)) try
    focus_on_ereignis=no
    for ((try = 0; try < 30; try++)); do
        ended "$app" && fail "the program ended: $(cat "$session_dir/program.log")"
        # An empty display copies nothing: twice nothing, where the display
        # may be empty, is an empty one.
        if read_memo || { ((try > 0)) && may_be_empty "$want"; }; then
            holds_no_control_characters
            take_gap_lines
            if settled "$want"; then
                holds_gap_lines "$want"
                case $expect in
                appended) appended ;;
                copy) copied ;;
                delete) deleted ;;
                esac
                took_step "$want"
                return 0
            fi
        fi
        sleep 0.1
    done
    fail "no read shows $want gaps or the paste of the step: $(display)"
}
took_step() {
    shown+=("${new_lines[@]}")
    if ((${#new_lines[@]} > 0)); then
        copies=$(($(capitals "$memo_now") - $1))
        program_at_end=yes
    elif [ "$expect" != appended ]; then
        program_at_end=no
    fi
    cp "$memo_now" "$memo_before"
    inject disown CLIPBOARD >/dev/null
}

program_at_end=no
expect=delete
lands=no
: >"$memo_before"
check
for ((n = 0; n < steps; n++)); do
    step
    check
done
echo "seed $seed: ${#done_steps[@]} steps, ${#times[@]} presses, ${#shown[@]} gap lines, $copies copies"
gaps_match_presses "$(printf '%s\n' "${times[@]}")" "$(printf '%s\n' "${shown[@]}")"
