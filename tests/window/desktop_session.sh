#!/usr/bin/env bash
# Runs a command in a Wayland desktop session of its own: weston, headless,
# drawing into memory, and a session bus on which screen readers reach the
# programs (AT-SPI), switched on as a screen reader does when it starts.
#   desktop_session.sh COMMAND [ARGUMENT...]
# The command finds WAYLAND_DISPLAY, XDG_RUNTIME_DIR, XDG_SESSION_TYPE and
# DBUS_SESSION_BUS_ADDRESS set and DISPLAY unset. Nothing is written outside
# the session's own directory. Ends with the command's status.
set -uo pipefail

source "$(dirname "$0")/../../harness/shell.sh"
session=$(mktemp -d) # mode 0700, as a runtime directory must have
cleanup() {
    stop "${bus:-}" "${weston:-}"
    rm -rf "$session"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$session/runtime XDG_CONFIG_HOME=$session/config
export XDG_CACHE_HOME=$session/cache XDG_DATA_HOME=$session/data GSETTINGS_BACKEND=memory
export XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=wayland-test
unset DISPLAY QT_QPA_PLATFORM
mkdir -m 0700 "$XDG_RUNTIME_DIR"

# --debug lets weston-screenshooter take pictures of the screen.
weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 --no-config \
    --idle-time=0 --socket="$WAYLAND_DISPLAY" --debug --log="$session/weston.log" 2>/dev/null &
weston=$!
wait_for 5 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ||
    fail "weston did not start: $(cat "$session/weston.log")"

dbus-daemon --session --address="unix:path=$session/bus-socket" --nofork --print-address=3 \
    3>"$session/bus" >/dev/null 2>&1 &
bus=$!
wait_for 5 test -s "$session/bus" || fail "dbus-daemon did not start"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$session/bus")
export DBUS_SESSION_BUS_ADDRESS
timeout 10 gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled '<true>' >/dev/null ||
    fail "no accessibility bus (at-spi2-core)"

"$@"
