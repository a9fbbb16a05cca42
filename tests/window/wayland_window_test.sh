#!/usr/bin/env bash
# The program on a Wayland desktop, inside desktop_session.sh: it starts
# natively, without a word on stderr, as the window "Form1" with its thirteen
# controls and the designed client size of 688 x 446. Headless weston offers
# no seat, so no keyboard, pointer or injected input: the buttons are pressed
# the way a screen reader presses them, over AT-SPI, and "ENDE" ends the
# program with status 0. Leaves a screenshot behind.
#   wayland_window_test.sh PROGRAM SCREENSHOT.png
set -uo pipefail
program=$1
screenshot=$2

source "$(dirname "$0")/../../harness/shell.sh"
workdir=$(mktemp -d)
cleanup() {
    stop "${app:-}"
    rm -rf "$workdir"
}
trap cleanup EXIT

# A condition that fails the test when the program has ended.
while_running() {
    ended "$app" && fail "the program ended: $(messages)"
    "$@"
}

# What the program wrote to stderr, less the Wayland protocol log.
messages() { grep -Ev '^\[ *[0-9]+\.[0-9]+\] ' "$workdir/stderr"; }

# The numbers read from the locale of a German user who set LANG alone.
env -u LC_ALL -u LC_NUMERIC LANG=de_DE.UTF-8 WAYLAND_DEBUG=client \
    "$program" 2>"$workdir/stderr" &
app=$!

# The protocol log: the first frame has been drawn once a surface is
# committed after the window's geometry is set. libwayland names an object
# interface@id up to 1.22, interface#id from 1.23 on.
object='[@#][0-9]+'
drawn() {
    awk -v commit="wl_surface${object}\\.commit" \
        '/set_window_geometry/ { set = 1 } set && $0 ~ commit { drawn = 1 } END { exit !drawn }' \
        "$workdir/stderr"
}
wait_for 10 while_running drawn || fail "the window was not drawn"
grep -Eq "xdg_toplevel${object}\\.set_title\\(\"Form1\"\\)" "$workdir/stderr" ||
    fail "no window titled Form1 on the Wayland display"
geometry=$(grep -o 'set_window_geometry(.*)' "$workdir/stderr" | tail -n 1)
echo "window on the Wayland display: \"Form1\", $geometry with its frame"

# The compositor finds the program's name and icon through its application
# id: the desktop entry of that name, which the AppStream metadata launches.
data=$(dirname "$0")/../../data
app_id=$(grep -Eo "xdg_toplevel${object}\\.set_app_id\\(\"[^\"]*\"\\)" "$workdir/stderr" | cut -d '"' -f 2)
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' \
    "$data"/*.metainfo.xml)
[ "$launchable" = "$app_id.desktop" ] && [ -f "$data/$launchable" ] ||
    fail "application id '$app_id', AppStream launches '$launchable'"
echo "application id: $app_id, as $launchable"

# The program as a screen reader sees it, over AT-SPI.
source "$(dirname "$0")/../../harness/atspi.sh"
wait_for 10 while_running find_application || fail "the program is not on the accessibility bus"
window=$(call "$peer" /org/a11y/atspi/accessible/root org.a11y.atspi.Accessible.GetChildren | paths)
[ "$(name "$window")" = Form1 ] || fail "the window is called $(name "$window")"
[[ $(role "$window") =~ ^(frame|window)$ ]] || fail "the window has the role $(role "$window")"
echo "window: $(role "$window") Form1"
size=$(call "$peer" "$window" org.a11y.atspi.Component.GetExtents 1 | grep -o '[0-9]*, [0-9]*)' |
    tr -d ')')
[ "$size" = "688, 446" ] || fail "client area $size, not 688, 446"
echo "client area: $size"

declare -A control
controls=""
for path in $(call "$peer" "$window" org.a11y.atspi.Accessible.GetChildren | paths); do
    controls+="$(role "$path"): $(name "$path")"$'\n'
    control[$(name "$path")]=$path
done
expected="push button: Ereignis
push button: ENDE
text: Anzeige der Abstände
text: Mittelwert
push button: Statistik
text: Standardabw.
text: Minimum
text: Maximum
push button: Tabelle
label: Mittelwert
label: Standardabw.
label: Minimum
label: Maximum
"
[ "$controls" = "$expected" ] || fail "controls: $controls"

press() { [ "$(call "$peer" "${control[$1]}" org.a11y.atspi.Action.DoAction 0)" = "(true,)" ]; }
shown() {
    call "$peer" "${control[Anzeige der Abstände]}" org.a11y.atspi.Text.GetText 0 "int32 -1" |
        sed -E "s/^\('(.*)',\)$/\1/"
}
# Qt answers a press with an animated click that lands a moment later, and
# swallows a second press that comes before it: press until a line shows.
line=""
for _ in $(seq 20); do
    press Ereignis || fail "Ereignis cannot be pressed"
    sleep 0.3
    line=$(shown)
    [ -n "$line" ] && break
done
[[ $line =~ ^Abstand:\ [0-9]+,[0-9]{2}\ s$ ]] || fail "display shows: $line"
echo "display after pressing Ereignis: $line"

# A picture once the line is on the screen too: when the program has drawn
# nothing new for a while.
commits() { grep -Ec "wl_surface${object}\\.commit" "$workdir/stderr"; }
settled() {
    local before
    before=$(commits)
    sleep 0.3
    [ "$(commits)" -eq "$before" ]
}
wait_for 10 while_running settled || fail "the window does not stop redrawing"
(cd "$workdir" && timeout 10 weston-screenshooter) || fail "weston-screenshooter failed"
mv "$workdir"/wayland-screenshot-*.png "$screenshot" || fail "no screenshot"
echo "screenshot: $screenshot"

press ENDE || fail "ENDE cannot be pressed"
wait_for_exit 10 "$app" || fail "ENDE did not end the program"
wait "$app"
status=$?
app=
[ "$status" -eq 0 ] || fail "ENDE ended the program with status $status"
[ -z "$(messages)" ] || fail "the program said: $(messages)"
echo "ENDE: status 0, nothing on stderr"
