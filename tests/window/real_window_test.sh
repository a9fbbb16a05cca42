#!/usr/bin/env bash
# The real program in a real window on a virtual X server, used as a person
# would: keys on the focused "Ereignis", mouse clicks on the other buttons,
# results read back through the clipboard. Leaves a screenshot behind.
#   real_window_test.sh PROGRAM GRAB_WINDOW SCREENSHOT.png
set -euo pipefail
program=$1
grab_window=$2
screenshot=$3

workdir=$(mktemp -d)
cleanup() {
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$workdir"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$workdir/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$workdir/display" ] && break
    sleep 0.05
done
export DISPLAY=":$(cat "$workdir/display")"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
export XDG_RUNTIME_DIR=$workdir

LC_ALL=de_DE.UTF-8 "$program" &
app=$!
window=$(xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1)
xdotool windowfocus --sync "$window"

fail() {
    echo "FAILED: $*"
    exit 1
}

# Client coordinates of a point inside each control.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
ende=(592 408) statistik=(124 176) tabelle=(128 352)
memo=(540 200) edit_stabw=(244 222) edit_min=(244 262)

# What a control holds, as a person would get it: click in, select all, copy.
# Waits until the text matches the pattern, since the program handles the
# events at its own pace.
copy_of() {
    local x=$1 y=$2 pattern=$3 text=""
    for _ in $(seq 50); do
        click "$x" "$y"
        xdotool key ctrl+a ctrl+c
        text=$(timeout 2 xclip -o -selection clipboard 2>/dev/null || true)
        if [[ $text =~ $pattern ]]; then
            printf '%s\n' "$text"
            return 0
        fi
        sleep 0.1
    done
    fail "expected /$pattern/, got: $text"
}

# The first press only starts; each later one adds a line.
xdotool key space
sleep 0.4
xdotool key space
sleep 0.3
xdotool key Return
gap='Abstand: [0-9]+,[0-9]{2} s'
lines=$(copy_of "${memo[@]}" "^$gap"$'\n'"$gap\$")
echo "memo after three presses:"
echo "$lines"

# Back on "Ereignis" by keyboard: Tab from the memo runs through the tab order.
xdotool key Tab Tab Tab Tab Tab Tab Tab space
copy_of "${memo[@]}" "^$gap"$'\n'"$gap"$'\n'"$gap\$" >/dev/null

click "${statistik[@]}"
stabw=$(copy_of "${edit_stabw[@]}" '^[0-9]+,[0-9]{2}$')
minimum=$(copy_of "${edit_min[@]}" '^[0-9]+,[0-9]{2}$')
echo "Statistik: stabw $stabw, minimum $minimum"

# Twenty lines, one per class, counting the three gaps.
click "${tabelle[@]}"
table=$(copy_of "${memo[@]}" '^Intervall 0 \.\. 2 s :[0-9]+'$'\n''Intervall 2 \.\. 4 s :')
[ "$(printf '%s\n' "$table" | wc -l)" -eq 20 ] || fail "table has not 20 lines: $table"
[ "$(printf '%s\n' "$table" | tail -n 1 | cut -d: -f1)" = "Intervall 38 .. maximum s " ] ||
    fail "last line: $table"
counted=$(printf '%s\n' "$table" | awk -F: '{ n += $2 } END { print n }')
[ "$counted" -eq 3 ] || fail "the table counts $counted gaps, not 3"

click 540 340 # below the text: ends the selection the copy left
sleep 0.2
"$grab_window" "$window" "$screenshot"
echo "screenshot: $screenshot"

click "${ende[@]}"
status=0
wait "$app" || status=$?
app=
[ "$status" -eq 0 ] || fail "ENDE ended the program with status $status"
echo "ENDE: status 0"
