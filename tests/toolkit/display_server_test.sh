#!/usr/bin/env bash
# One X server, reached through its local socket and over TCP, as `ssh -X`
# forwards a display: only the first counts as on this machine.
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

start_xvfb "$workdir" -listen tcp -screen 0 320x240x24
number=${DISPLAY#:}
for case in ":$number yes" "localhost:$number no"; do
    read -r display expected <<<"$case"
    DISPLAY=$display EXPECT_ON_THIS_MACHINE=$expected QT_QPA_PLATFORM=xcb \
        "$tests" --gtest_filter=DisplayServer.* ||
        fail "DISPLAY=$display: on this machine should be $expected"
done
