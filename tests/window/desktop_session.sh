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
start_weston "$session" --width=1024 --height=768 --debug
start_session_bus "$session"
switch_on_accessibility

"$@"
