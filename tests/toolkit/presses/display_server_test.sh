#!/usr/bin/env bash
# One X server, reached through its local socket and over TCP, as `ssh -X`
# forwards a display, and a Wayland compositor: only the local connections
# count as on this machine.
#   display_server_test.sh TOOLKIT_TESTS
set -euo pipefail
tests=$1
here=$(dirname "$0")

source "$here/../../../harness/shell.sh"
workdir=$(mktemp -d)
cleanup() {
    stop "${xvfb:-}"
    rm -rf "$workdir"
}
trap cleanup EXIT

start_xvfb "$workdir" -listen tcp -screen 0 320x240x24
number=${DISPLAY#:}
cases=(":$number yes" "localhost:$number no")
# IPv6 loopback, where the machine has it.
if grep -q '^0\{31\}1 ' /proc/net/if_inet6 2>/dev/null; then
    cases+=("[::1]:$number no")
else
    echo "no IPv6 loopback here: the case [::1]:$number is left out"
fi
for case in "${cases[@]}"; do
    read -r display expected <<<"$case"
    DISPLAY=$display EXPECT_ON_THIS_MACHINE=$expected QT_QPA_PLATFORM=xcb \
        "$tests" --gtest_filter=DisplayServer.* ||
        fail "DISPLAY=$display: on this machine should be $expected"
done

EXPECT_ON_THIS_MACHINE=yes QT_QPA_PLATFORM=wayland \
    "$here/../../window/desktop_session.sh" "$tests" --gtest_filter=DisplayServer.* ||
    fail "Wayland: on this machine should be yes"
