#!/usr/bin/env bash
# Runs a command on an X server of its own, under Qt's X11 platform and its
# key bindings, with a runtime directory of its own.
#   on_xvfb.sh COMMAND [ARGUMENT...]
set -euo pipefail

source "$(dirname "$0")/../../harness/shell.sh"
workdir=$(mktemp -d) # mode 0700, as a runtime directory must have
cleanup() {
    stop "${xvfb:-}"
    rm -rf "$workdir"
}
trap cleanup EXIT

start_xvfb "$workdir" -screen 0 640x480x24
unset WAYLAND_DISPLAY
XDG_RUNTIME_DIR=$workdir QT_QPA_PLATFORM=xcb "$@"
