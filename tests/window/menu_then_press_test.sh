#!/usr/bin/env bash
# A click on "Ereignis" while a context menu of the window is open, of the
# display or of a value field: the menu closes and the press counts, at its
# own time. A key typed meanwhile stays the menu's. On X11, or on Wayland in
# a session with a session bus (with_focus_listener.sh).
#   menu_then_press_test.sh PROGRAM PRESS_INJECTOR [wayland]
set -euo pipefail
source "$(dirname "$0")/../../harness/x_session.sh"
gap='Abstand: [0-9]+,[0-9]{2} s'
four_gaps="^($gap"$'\n'"){3}$gap\$"
if [ "${3:-}" = wayland ]; then
    start_display
    start_wayland_program "$1" "$2"
    # The windows and menus weston shows.
    shown_windows() { timeout 5 weston-debug scene-graph | grep -c 'role xdg_\(toplevel\|popup\)'; }
    shows_four_gaps() { [[ $(shown) =~ $four_gaps ]]; }
    gap_lines() {
        wait_for 10 shows_four_gaps || fail "the display shows: $(shown)"
        shown
    }
else
    start_session "$1" "$2"
    shown_windows() { xdotool search --all --onlyvisible --pid "$app" 2>/dev/null | wc -l; }
    gap_lines() { copy_of "${memo[@]}" "$four_gaps"; }
fi
menu_open() { [ "$(shown_windows)" -gt 1 ]; }
menu_closed() { [ "$(shown_windows)" -eq 1 ]; }

times=("$(inject key space 20)")
for place in memo memo memo edit_stabw; do
    inject wait 300 >/dev/null
    where=${place}[@]
    xdotool mousemove --window "$window" ${!where} click 3
    wait_for 5 menu_open || fail "no context menu opened on the $place"
    inject key space 20 >/dev/null
    inject wait 200 >/dev/null
    times+=("$(inject click "${ereignis[@]}" 30)")
    wait_for 5 menu_closed || fail "the $place's menu stayed open after a click on Ereignis"
done
inject wait 300 >/dev/null
lines=$(gap_lines)
gaps_match_presses "$(printf '%s\n' "${times[@]}")" "$lines"
