#!/usr/bin/env bash
# Pastes that no owner of the clipboard can use to stop the window: from one
# that never answers, into the display and a value field, and of 50 MB;
# presses of "Ereignis" meanwhile show at once and count. Then a paste of control characters, which
# stay out. Prints how long each press took to show, and the program's peak
# memory.
#   paste_test.sh PROGRAM PRESS_INJECTOR
set -euo pipefail
source "$(dirname "$0")/../../harness/x_session.sh"
start_session "$1" "$2"

times=()
delays=()
shown_within_500_ms() { [[ $1 != - ]] && (($1 < 500)); }
# The program's windows shown: the form, and a menu or a tip while one shows.
shown_windows() { xdotool search --all --onlyvisible --pid "$app" 2>/dev/null | wc -l; }
only_the_form() { [ "$(shown_windows)" -eq 1 ]; }
# Pastes into the control at X Y, then presses five times while the paste is
# under way. Then waits for the tip that the paste may show to go.
paste_and_press() {
    delays=()
    inject click "$2" "$3" 0 >/dev/null
    inject key ctrl+v 0 >/dev/null
    for _ in 1 2 3 4 5; do
        press_shown "${ereignis[0]},${ereignis[1]}"
        inject wait 100 >/dev/null
    done
    echo "$1: presses shown after ${delays[*]} ms"
    for delay in "${delays[@]}"; do
        shown_within_500_ms "$delay" || fail "$1: a press took $delay ms to show ('-': over 2 s)"
    done
    sleep 2.5
    wait_for 10 only_the_form || fail "$1: a tip stayed"
}
times+=("$(inject key space 20)")

inject own CLIPBOARD >/dev/null
paste_and_press "a clipboard owner that never answers" "${memo[@]}"
paste_and_press "the same, into a value field" "${edit_stabw[@]}"
# The field's context menu asks nothing of the clipboard.
menu_open() { [ "$(shown_windows)" -gt 1 ]; }
xdotool mousemove --window "$window" "${edit_stabw[@]}" click 3
wait_for 5 menu_open || fail "the value field's menu did not open"
press_shown "${ereignis[0]},${ereignis[1]}"
echo "the value field's menu, then a press: shown after ${delays[-1]} ms"
shown_within_500_ms "${delays[-1]}" || fail "the press took ${delays[-1]} ms to show ('-': over 2 s)"

# xclip, left with the rest unread, says so on stderr.
head -c 50000000 /dev/zero | tr '\0' 'x' | fold -w 99 | xclip -selection clipboard -i 2>/dev/null
# xclip owns the clipboard once its child in the background has taken it.
clipboard_answers() { timeout 1 xclip -o -selection clipboard -t TARGETS &>/dev/null; }
wait_for 10 clipboard_answers || fail "xclip does not own the clipboard"
paste_and_press "a paste of 50 MB" "${memo[@]}"
gap='Abstand: [0-9]+,[0-9]{2} s'
# The display's text once it shows every gap: the first 100 000 characters
# of the paste in whole lines, and a line for each press.
shows_all_gaps() {
    text=$(copy_of "${memo[@]}" .)
    [ "$(grep -cE "^$gap\$" <<<"$text")" -eq 16 ]
}
wait_for 10 shows_all_gaps || fail "not all gaps shown: ${text:0:2000}"
x_lines=$(grep -c "^$(printf 'x%.0s' $(seq 99))\$" <<<"$text" || true)
[ "$x_lines" -eq 1000 ] || fail "$x_lines lines of the paste went in, not 1000: ${text:0:3000}"
echo "peak memory: $(awk '/VmHWM/ { print $2, $3 }' "/proc/$app/status")"

printf 'a\0b\001c\r\nd\177e' | xclip -selection clipboard -i
wait_for 10 clipboard_answers || fail "xclip does not own the clipboard"
inject click "${memo[@]}" 0 >/dev/null
inject key ctrl+v 0 >/dev/null
copy_of "${memo[@]}" $'abc\nde' >/dev/null
inject key ctrl+a 0 >/dev/null
inject key ctrl+c 0 >/dev/null
[ "$(timeout 2 xclip -o -selection clipboard | tr -d '\t\n' | tr -dc '\000-\037\177' | wc -c)" -eq 0 ] ||
    fail "control characters in the display"

lines=$(grep -E "^$gap\$" <<<"$text")
gaps_match_presses "$(printf '%s\n' "${times[@]}")" "$lines"
