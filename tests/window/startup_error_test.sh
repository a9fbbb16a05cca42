#!/usr/bin/env bash
# Started where no window can open, the program names the cause in one line on
# stderr and ends with status 1 instead of aborting. Some cases have a working
# X display at hand, so that blaming it would be false.
#   startup_error_test.sh PROGRAM
set -uo pipefail
program=$1

source "$(dirname "$0")/../../harness/shell.sh"
workdir=$(mktemp -d)
cleanup() {
    stop "${xvfb:-}"
    rm -rf "$workdir"
}
trap cleanup EXIT

start_xvfb "$workdir" -screen 0 640x480x24
x=$DISPLAY

prefix="abstandsmessung: kann kein Fenster öffnen:"
# settings | the line on stderr after the prefix
cases=(
    "| keine grafische Anzeige (weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt)"
    "XDG_SESSION_TYPE=wayland | keine grafische Anzeige (weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt)"
    "DISPLAY=:1999 | X-Anzeige :1999 nicht erreichbar"
    "WAYLAND_DISPLAY=wayland-1999 | Wayland-Anzeige wayland-1999 nicht erreichbar"
    # The Wayland client library says on its own that the runtime directory is missing.
    "WAYLAND_DISPLAY=wayland-1999 XDG_RUNTIME_DIR= | Wayland-Anzeige wayland-1999 nicht erreichbar"
    "DISPLAY=:1999 WAYLAND_DISPLAY=wayland-1999 | Wayland-Anzeige wayland-1999 nicht erreichbar; X-Anzeige :1999 nicht erreichbar"
    "DISPLAY=$x QT_QPA_PLATFORM=wayland | Wayland-Anzeige wayland-0 nicht erreichbar (WAYLAND_DISPLAY ist nicht gesetzt)"
    "DISPLAY=$x QT_QPA_PLATFORM=wayland-egl | Wayland-Anzeige wayland-0 nicht erreichbar (WAYLAND_DISPLAY ist nicht gesetzt)"
    "WAYLAND_DISPLAY=wayland-1999 QT_QPA_PLATFORM=wayland-egl | Wayland-Anzeige wayland-1999 nicht erreichbar"
    "WAYLAND_DISPLAY=wayland-1999 QT_QPA_PLATFORM=xcb | keine X-Anzeige (DISPLAY ist nicht gesetzt)"
    "DISPLAY=$x QT_QPA_PLATFORM=xbc | Qt-Plattform-Plugin „xbc“ fehlt"
    # A plugin that starts and then gives up: no display device where its
    # configuration points.
    "DISPLAY=$x QT_QPA_PLATFORM=eglfs QT_QPA_EGLFS_INTEGRATION=eglfs_kms QT_QPA_EGLFS_KMS_CONFIG=$workdir/kms.json XDG_RUNTIME_DIR=$workdir/none | Qt-Plattform-Plugin „eglfs“ versagt: Could not open DRM device $workdir/card0 (No such file or directory)"
    "DISPLAY=$x QT_QPA_PLATFORM=linuxfb:fb=$workdir/fb0 QT_QPA_FB_DISABLE_INPUT=1 | Qt-Plattform-Plugin „linuxfb“ versagt: Failed to open framebuffer $workdir/fb0 (No such file or directory)"
)

echo "{\"device\": \"$workdir/card0\"}" >"$workdir/kms.json"

# Runs the program under the settings of a case, "NAME=value ...", through
# the launcher given, if any, and holds what it says to what is expected.
failures=0
check() {
    local assignments=$1 expected="$prefix $2" settings stderr status
    shift 2
    read -ra settings <<<"$assignments"
    # An empty runtime directory: no Wayland display waits there by chance.
    env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM \
        -u XDG_SESSION_TYPE -u XDG_CURRENT_DESKTOP -u XDG_SESSION_DESKTOP -u XAUTHORITY \
        -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$workdir" "${settings[@]}" \
        timeout 20 "$@" "$program" 2>"$workdir/stderr" >/dev/null </dev/null
    status=$?
    stderr=$(cat "$workdir/stderr")
    echo "${settings[*]:-(nothing set)}: status $status, stderr: $stderr"
    # The line ends in a line break, or the shell's prompt would follow it.
    if [ "$status" -ne 1 ] || [ "$stderr" != "$expected" ] ||
        [ -n "$(tail -c 1 "$workdir/stderr")" ]; then
        echo "FAILED: expected status 1 and: $expected" >&2
        failures=$((failures + 1))
    fi
}

for case in "${cases[@]}"; do
    IFS='|' read -r assignments expected <<<"$case"
    check "$assignments" "${expected# }"
done

# A plugin that gives up in a fatal message of its own, after an unrelated
# warning: eglfs where no DRM device is to be found. The machine's own
# devices are hidden in a mount namespace of the test's.
hide_drm=(unshare --map-root-user --mount sh -c
    'mount -t tmpfs none /sys/class && { [ ! -d /dev/dri ] || mount -t tmpfs none /dev/dri; } && exec "$@"'
    sh)
if "${hide_drm[@]}" true 2>/dev/null; then
    check "DISPLAY=$x QT_QPA_PLATFORM=eglfs XDG_RUNTIME_DIR=" \
        "Qt-Plattform-Plugin „eglfs“ versagt: Could not find DRM device!" "${hide_drm[@]}"
else
    echo "left out: eglfs without a DRM device, since this machine makes no mount namespace"
fi
exit "$failures"
