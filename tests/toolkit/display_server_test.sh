#!/usr/bin/env bash
# One X server, reached through its local socket and over TCP, as `ssh -X`
# forwards a display: only the first counts as on this machine. Both report
# the server's key repeat delay.
#   display_server_test.sh TOOLKIT_TESTS
set -euo pipefail
tests=$1

source "$(dirname "$0")/../../harness/shell.sh"
workdir=$(mktemp -d)
cleanup() {
    stop "${xvfb:-}"
    rm -rf "$workdir"
}
trap cleanup EXIT

start_xvfb "$workdir" -listen tcp -ardelay 310 -screen 0 320x240x24
number=${DISPLAY#:}
for case in ":$number yes" "localhost:$number no"; do
    read -r display expected <<<"$case"
    DISPLAY=$display EXPECT_ON_THIS_MACHINE=$expected EXPECT_KEY_REPEAT_DELAY_MS=310 QT_QPA_PLATFORM=xcb \
        "$tests" --gtest_filter=DisplayServer.* ||
        fail "DISPLAY=$display: on this machine should be $expected, the repeat delay 310 ms"
done
