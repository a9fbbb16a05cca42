#!/usr/bin/env bash
# Runs a command inside a stand-in for a developer's desktop session, to check
# that the tests bring their own and take nothing from it: an X server that
# wants its Xauthority cookie, on :0 when that is free, as Xorg or Xwayland;
# weston on wayland-0 in the session's runtime directory, where Qt and
# libwayland look when WAYLAND_DISPLAY is unset; a session bus; and the
# variables a desktop and its user set.
#   desktop_session_check.sh x11|wayland|both [COMMAND [ARGUMENT...]]
# The command is `ctest --preset debug` unless given; run from the project's
# root. Ends with the command's status.
set -uo pipefail
kind=${1:-}
[[ $kind =~ ^(x11|wayland|both)$ ]] || {
    echo "usage: $0 x11|wayland|both [COMMAND [ARGUMENT...]]" >&2
    exit 2
}
shift
[ $# -gt 0 ] || set -- ctest --preset debug

source "$(dirname "$0")/../harness/shell.sh"
session=$(mktemp -d)
cleanup() {
    stop "${bus:-}" "${weston:-}" "${xvfb:-}"
    rm -rf "$session"
}
trap cleanup EXIT

unset DISPLAY WAYLAND_DISPLAY XAUTHORITY
export XDG_RUNTIME_DIR=$session/runtime XDG_SESSION_TYPE=$kind
[ "$kind" = x11 ] || XDG_SESSION_TYPE=wayland
# Qt follows XDG_SESSION_TYPE=wayland on KDE, not on GNOME. Users set Qt's
# platform and scale themselves, too.
if [ "$kind" = x11 ]; then
    desktop=GNOME
    export QT_SCALE_FACTOR=2
else
    desktop=KDE
    export QT_QPA_PLATFORM="wayland;xcb"
fi
export XDG_CURRENT_DESKTOP=$desktop XDG_SESSION_DESKTOP=${desktop,,} DESKTOP_SESSION=${desktop,,}
# A German user's language, with a decimal comma.
export LANG=de_DE.UTF-8
unset LC_ALL
mkdir -m 0700 "$XDG_RUNTIME_DIR"

if [ "$kind" != wayland ]; then
    export XAUTHORITY=$session/Xauthority
    : >"$XAUTHORITY"
    cookie=$(mcookie)
    xauth -q -f "$XAUTHORITY" add :0 . "$cookie"
    Xvfb -displayfd 3 -nolisten tcp -noreset -auth "$XAUTHORITY" -screen 0 1280x1024x24 \
        3>"$session/display" >/dev/null 2>"$session/xvfb.log" &
    xvfb=$!
    wait_for 20 test -s "$session/display" || fail "Xvfb did not start: $(cat "$session/xvfb.log")"
    export DISPLAY=":$(head -n 1 "$session/display")"
    # The server may have found :0 taken.
    xauth -q -f "$XAUTHORITY" add "$DISPLAY" . "$cookie"
    wait_for 20 xset q >/dev/null 2>&1 || fail "Xvfb does not answer on $DISPLAY"
fi
if [ "$kind" != x11 ]; then
    export WAYLAND_DISPLAY=wayland-0
    start_weston "$session"
fi
start_session_bus "$session"

echo "desktop session ($kind): DISPLAY=${DISPLAY:-} WAYLAND_DISPLAY=${WAYLAND_DISPLAY:-}" \
    "XDG_SESSION_TYPE=$XDG_SESSION_TYPE XDG_CURRENT_DESKTOP=$desktop" \
    "QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-} QT_SCALE_FACTOR=${QT_SCALE_FACTOR:-} LANG=$LANG" >&2
"$@"
