#!/usr/bin/env bash
# The X session's clean-up, run under `set -e` as the tests run it, ends Xvfb
# even when the program and the injector have ended already, so that a
# failing test ends at once instead of when ctest's timeout runs out.
set -uo pipefail
harness=$(dirname "$0")/../../harness
source "$harness/shell.sh"
out=$(mktemp)
trap 'rm -f "$out"' EXIT

# A session whose program and injector ended before the test failed.
bash -c '
    set -euo pipefail
    source "$1"
    start_xvfb "$session_dir" -screen 0 640x480x24
    echo "$xvfb"
    true &
    app=$!
    true &
    INJECTOR_PID=$!
    wait "$app" "$INJECTOR_PID"
    fail "a check of the test"' - "$harness/x_session.sh" >"$out" 2>/dev/null
pid=$(cat "$out")
[ -n "$pid" ] || fail "the session did not start Xvfb"
if ! wait_for_exit 5 "$pid"; then
    stop "$pid"
    fail "Xvfb still runs after the session ended"
fi
echo "Xvfb ended with the session"
