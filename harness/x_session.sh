# Functions for driving the program in a real window on a private Xvfb, as a
# person would. Sourced by the real-window test and the press benchmark.
#   start_session PROGRAM PRESS_INJECTOR   sets DISPLAY, $window and $app
#   inject COMMAND...                      one command to the press injector
#   copy_of X Y PATTERN                    what the control at X, Y holds
#   fail MESSAGE

session_dir=$(mktemp -d)
end_session() {
    [ -n "${INJECTOR_PID:-}" ] && kill "$INJECTOR_PID" 2>/dev/null
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$session_dir"
}
trap end_session EXIT

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# Client coordinates of a point inside each control.
ereignis=(116 52) ende=(592 408) statistik=(124 176) tabelle=(128 352)
memo=(540 200) edit_stabw=(244 222) edit_min=(244 262)

start_session() {
    local program=$1 injector=$2
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp \
        3>"$session_dir/display" 2>"$session_dir/xvfb.log" &
    xvfb=$!
    for _ in $(seq 100); do
        [ -s "$session_dir/display" ] && break
        sleep 0.05
    done
    [ -s "$session_dir/display" ] || fail "Xvfb did not start: $(cat "$session_dir/xvfb.log")"
    export DISPLAY=":$(cat "$session_dir/display")"
    unset WAYLAND_DISPLAY
    # On a Wayland desktop Qt would try Wayland first.
    export QT_QPA_PLATFORM=xcb
    export XDG_RUNTIME_DIR=$session_dir
    # A held key repeats, as on a desktop.
    xset r on

    LC_ALL=de_DE.UTF-8 "$program" 2>"$session_dir/program.log" &
    app=$!
    window=
    for _ in $(seq 100); do
        window=$(xdotool search --onlyvisible --name '^Form1$' 2>/dev/null | head -n 1) || true
        [ -n "$window" ] && break
        kill -0 "$app" 2>/dev/null || fail "the program ended at start: $(cat "$session_dir/program.log")"
        sleep 0.1
    done
    [ -n "$window" ] || fail "no window 'Form1' within 10 s"
    xdotool windowfocus --sync "$window"
    coproc INJECTOR { "$injector" "$window" 2>"$session_dir/injector.log"; }
}

# Sends one command to the injector and prints its answer: the moment of the
# press in milliseconds of the monotonic clock, and the X server's stamp.
inject() {
    echo "$*" >&"${INJECTOR[1]}"
    local answer
    read -r -t 10 answer <&"${INJECTOR[0]}" ||
        fail "the injector did not answer '$*': $(cat "$session_dir/injector.log")"
    printf '%s\n' "$answer"
}

# What a control holds, as a person would get it: click in, select all, copy.
# Waits until the text matches the pattern, since the program handles the
# events at its own pace.
copy_of() {
    local x=$1 y=$2 pattern=$3 text=""
    for _ in $(seq 50); do
        inject click "$x" "$y" 0 >/dev/null
        inject key ctrl+a 0 >/dev/null
        inject key ctrl+c 0 >/dev/null
        text=$(timeout 2 xclip -o -selection clipboard 2>/dev/null || true)
        if [[ $text =~ $pattern ]]; then
            printf '%s\n' "$text"
            return 0
        fi
        sleep 0.1
    done
    fail "expected /$pattern/, got: ${text:0:2000}"
}

# The time from each press to the next, one a line: as the injector saw it,
# and by the X server's stamps.
intervals() {
    awk 'NR > 1 { printf "%.3f %d\n", $1 - last, $2 - stamp } { last = $1; stamp = $2 }'
}

# Gap lines as milliseconds, one a line.
gaps_ms() {
    sed 's/Abstand: //; s/ s$//; s/,/./' | awk '{ printf "%.0f\n", $1 * 1000 }'
}
