#!/usr/bin/env bash
# What a window manager on X reads from the program's window: the icon it
# draws in the title bar and the task switcher, and the smallest size it lets
# the user give the window, the designed client area. The icon is drawn from
# images built into the program: no SVG renderer or image reader is loaded.
#   window_manager_hints_test.sh PROGRAM PRESS_INJECTOR
set -euo pipefail
source "$(dirname "$0")/../../harness/x_session.sh"
start_session "$1" "$2"

# _NET_WM_ICON holds images one after the other: width, height, then one
# ARGB pixel per cardinal, in decimal here. At least one whole image with a
# pixel that is not transparent, alpha above zero.
icon_drawn() {
    icon=$(xprop -id "$window" -notype 32c _NET_WM_ICON)
    images=$(tr -d ' ' <<<"${icon#*=}" | tr ',' '\n' | awk '
        NF == 0 { next }
        left == 0 { if (!w) { w = $1; next } left = w * $1; size = w "x" $1; w = 0; seen = 0; next }
        { left--; if ($1 >= 16777216) seen = 1
          if (left == 0 && seen) print size }')
    [ -n "$images" ]
}
# A window manager reads the hints when the window maps and again whenever
# they change: the program may set them at any time, so they are waited for.
wait_for 5 icon_drawn || fail "no icon on the window: $icon"
echo "icon images: $(echo $images)"
loaded=$(grep -Eio '[^ ]*(svg|imageformats)[^ ]*' "/proc/$app/maps" | sort -u || true)
[ -z "$loaded" ] || fail "loaded for the icon: $loaded"

minimum_size() {
    hints=$(xprop -id "$window" WM_NORMAL_HINTS)
    grep -q 'program specified minimum size: 688 by 446$' <<<"$hints"
}
wait_for 5 minimum_size || fail "no minimum size of 688 by 446: $hints"
echo "minimum size: 688 by 446"
