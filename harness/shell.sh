# Shell functions for the test and benchmark scripts; sourced.
#   fail MESSAGE...               FAILED: MESSAGE on stderr, and exit 1
#   wait_for SECONDS COMMAND...   runs COMMAND every 50 ms until it succeeds;
#                                 returns 1 when it has not within SECONDS
#   wait_for_exit SECONDS PID     waits for process PID to end; returns 1 when
#                                 it still runs after SECONDS
#   stop PID...                   ends these processes, any of them ended or empty
#   start_xvfb DIR XVFB-OPTION... starts Xvfb on a free display, logging to
#                                 DIR/xvfb.log; sets $xvfb to its id and exports DISPLAY
#   start_weston DIR OPTION...    starts weston, headless, on $WAYLAND_DISPLAY in
#                                 $XDG_RUNTIME_DIR, logging to DIR/weston.log; sets $weston
#   start_session_bus DIR         starts a session bus with its socket in DIR; sets
#                                 $bus and exports DBUS_SESSION_BUS_ADDRESS
#   switch_on_accessibility       switches accessibility on for the session bus's
#                                 programs, as a screen reader does when it starts

# The scripts' own tools (awk, printf, sort) read and write numbers the C way,
# whatever the user's language; a program under test is given its locale.
export LC_ALL=C.UTF-8

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

wait_for() {
    local seconds=$1 try
    shift
    for ((try = 0; try < seconds * 20; try++)); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}

# A process that has ended but that no one has waited for yet is a zombie.
ended() { ! kill -0 "$1" 2>/dev/null || grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null; }

wait_for_exit() { wait_for "$1" ended "$2"; }

# Safe in a clean-up under `set -e`: a process that has ended already stops
# nothing else from being ended.
stop() {
    local pid
    for pid in "$@"; do
        [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    done
}

start_xvfb() {
    local dir=$1
    shift
    # -noreset: an X server resets when its last client leaves, and refuses
    # the clients that come meanwhile; one test's tools come and go in turn.
    Xvfb -displayfd 3 -nolisten tcp -noreset "$@" 3>"$dir/display" >/dev/null 2>"$dir/xvfb.log" &
    xvfb=$!
    # Generous: a machine busy with builds and other tests starts it slowly.
    wait_for 20 test -s "$dir/display" || fail "Xvfb did not start: $(cat "$dir/xvfb.log")"
    DISPLAY=":$(head -n 1 "$dir/display")"
    export DISPLAY
    # Its clients come once it answers.
    wait_for 20 xvfb_answers || fail "Xvfb does not answer on $DISPLAY: $(cat "$dir/xvfb.log")"
}

xvfb_answers() {
    ended "$xvfb" && fail "Xvfb ended: $(cat "$dir/xvfb.log")"
    xset q >/dev/null 2>&1
}

start_weston() {
    local dir=$1
    shift
    weston --backend=headless-backend.so --use-pixman --no-config --idle-time=0 \
        --socket="$WAYLAND_DISPLAY" --log="$dir/weston.log" "$@" 2>/dev/null &
    weston=$!
    wait_for 5 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ||
        fail "weston did not start: $(cat "$dir/weston.log")"
}

start_session_bus() {
    local dir=$1
    dbus-daemon --session --address="unix:path=$dir/bus-socket" --nofork --print-address=3 \
        3>"$dir/bus" >/dev/null 2>&1 &
    bus=$!
    wait_for 5 test -s "$dir/bus" || fail "dbus-daemon did not start"
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$dir/bus")
    export DBUS_SESSION_BUS_ADDRESS
}

switch_on_accessibility() {
    timeout 10 gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
        --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled '<true>' >/dev/null ||
        fail "no accessibility bus (at-spi2-core)"
}
