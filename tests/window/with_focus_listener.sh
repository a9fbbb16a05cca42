#!/usr/bin/env bash
# Runs a command with an accessibility client listening in the session: a
# session bus of its own, on which accessibility is switched on, and a client
# registered for focus events. Qt then holds each key event back while it
# asks the listeners, and hands the window a copy.
#   with_focus_listener.sh COMMAND [ARGUMENT...]
# Ends with the command's status.
set -uo pipefail

source "$(dirname "$0")/../../harness/shell.sh"
session=$(mktemp -d)
cleanup() {
    stop "${listener:-}" "${bus:-}"
    rm -rf "$session"
}
trap cleanup EXIT

# The accessibility bus, which the session bus starts, puts its socket in the
# runtime directory, and without one in ~/.cache/at-spi, where a session
# started meanwhile, by another test run on the machine, takes its place.
export XDG_RUNTIME_DIR=$session/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"
start_session_bus "$session"
switch_on_accessibility
"$(dirname "$0")/../../harness/focus_listener.py" >"$session/listener" 2>&1 &
listener=$!
wait_for 20 grep -qs listening "$session/listener" ||
    fail "the focus listener did not start: $(cat "$session/listener")"

"$@"
