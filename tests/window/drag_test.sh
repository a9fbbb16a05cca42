#!/usr/bin/env bash
# Text dragged with the mouse inside the display, moved and, with Ctrl,
# copied: the user's text goes where it is dropped, every gap line stays
# once, whole and in place.
#   drag_test.sh PROGRAM PRESS_INJECTOR
set -euo pipefail
source "$(dirname "$0")/../../harness/x_session.sh"
start_session "$1" "$2"

for ms in 100 200 300 400 500 600; do
    inject key space 20 >/dev/null
    inject wait "$ms" >/dev/null
done
inject key space 20 >/dev/null
gap='Abstand: [0-9]+,[0-9]{2} s'
gaps=$(copy_of "${memo[@]}" "^($gap"$'\n'"){5}$gap\$")

# The middle of the memo's text line N, from its top left: lines of 13
# pixels, 4 from the frame, in Liberation Sans at the window's font size.
line() { echo "$((memo_x + 50)) $((memo_y + 4 + 13 * $1 - 6))"; }
read -r memo_x memo_y _ < <(rect_of Memo_anzeige)

# Drags the selection from the middle of one line to another's, as a hand
# moves the mouse; with Ctrl held when a second argument says so.
drag() {
    local from to
    read -r -a from < <(line "$1")
    read -r -a to < <(line "$2")
    [ -z "${3:-}" ] || xdotool keydown ctrl
    xdotool mousemove --window "$window" "${from[@]}" mousedown 1
    for step in 1 2 3 4 5 6; do
        xdotool mousemove --window "$window" "$((from[0] + step * 4))" \
            "$((from[1] + (to[1] - from[1]) * step / 6))"
        sleep 0.05
    done
    xdotool mousemove --window "$window" "${to[@]}"
    sleep 0.2
    xdotool mouseup 1
    [ -z "${3:-}" ] || xdotool keyup ctrl
    sleep 0.3
}

# The expected memo: the gap lines as written, the lines named by number,
# text otherwise.
expect() {
    local want="" line
    for line in "$@"; do
        [[ $line =~ ^[0-9]$ ]] && line=$(sed -n "${line}p" <<<"$gaps")
        want+=$line$'\n'
    done
    local pattern
    pattern="^$(printf '%s' "${want%$'\n'}" | sed 's/[][\.*^$+?(){}|]/\\&/g')\$"
    copy_of "${memo[@]}" "$pattern" >/dev/null
}

# A gap line dragged into another stays where it was.
xdotool key --window "$window" ctrl+Home shift+End
drag 1 4
expect 1 2 3 4 5 6

# The user's line dragged into a gap line goes after it.
xdotool key --window "$window" ctrl+End Return N o t i z shift+Home
drag 7 2
expect 1 2 Notiz 3 4 5 6 ""

# Copied with Ctrl, a selection of the user's line and gap lines copies the
# user's text only.
xdotool key --window "$window" ctrl+Home Down Down Home shift+Down shift+Down shift+End
drag 3 6 ctrl
expect 1 2 Notiz 3 4 5 Notiz 6 ""
