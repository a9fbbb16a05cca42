# Functions for driving the program in a real window on a private Xvfb, as a
# person would. Sourced by the real-window test and the press benchmark,
# with those of shell.sh.
#   start_session PROGRAM PRESS_INJECTOR   start_display, then start_program;
#                                          fails where either is not built
#   start_display                          a private Xvfb; sets DISPLAY
#   start_program PROGRAM PRESS_INJECTOR   the program on it; sets $window and $app
#   start_wayland_program PROGRAM PRESS_INJECTOR
#                                          the program on Wayland, in a window of
#                                          weston on the X server: the same, with
#                                          $window weston's; and from harness/atspi.sh
#                                          $peer and control[NAME] of each control
#   start_sway_program PROGRAM PRESS_INJECTOR
#                                          the same in sway
#   shown                                  what the display shows, over AT-SPI
#   inject COMMAND...                      one command to the press injector
#   press_shown KEYS|X,Y                   a press of "Ereignis", timed to the screen
#   rect_of NAME, middle_of NAME           where a control is in the window
#   copy_of X Y PATTERN                    what the control at X, Y holds

harness=$(dirname "${BASH_SOURCE[0]}")
source "$harness/shell.sh"

session_dir=$(mktemp -d)
end_session() {
    stop "${INJECTOR_PID:-}" "${app:-}" "${compositor:-}" "${xvfb:-}"
    rm -rf "$session_dir" "${sway_runtime:-}"
}
trap end_session EXIT

# A control's client rectangle, X Y WIDTH HEIGHT, from the window's design table.
rect_of() {
    awk -v row="{CONTROL($1)," '$1 == row { print $3 + 0, $4 + 0, $5 + 0, $6 + 0 }' \
        "$harness/../window/Vovarazoruruzudevi.cpp"
}
# The client coordinates of the middle of a control.
middle_of() {
    local x y width height
    read -r x y width height < <(rect_of "$1")
    echo $((x + width / 2)) $((y + height / 2))
}
read -r -a ereignis < <(middle_of Button_Ereignis)
read -r -a ende < <(middle_of Button_ende)
read -r -a statistik < <(middle_of Button_stabw)
read -r -a tabelle < <(middle_of Button1)
read -r -a memo < <(middle_of Memo_anzeige)
read -r -a edit_stabw < <(middle_of Edit_stabw)
read -r -a edit_min < <(middle_of Edit_min)
read -r -a ereignis_rect < <(rect_of Button_Ereignis)

start_session() {
    local file
    for file in "$@"; do
        [[ -x $file ]] || fail "$file is missing; build first"
    done
    start_display
    start_program "$@"
}

start_display() {
    start_xvfb "$session_dir" -screen 0 1024x768x24
    unset WAYLAND_DISPLAY
    # On a Wayland desktop Qt would try Wayland first.
    export QT_QPA_PLATFORM=xcb
    export XDG_RUNTIME_DIR=$session_dir
    # A held key repeats, as on a desktop.
    xset r on
}

start_program() {
    local program=$1 injector=$2
    LC_ALL=de_DE.UTF-8 "$program" 2>"$session_dir/program.log" &
    app=$!
    window=
    # On a busy machine the window of a debug build took nearly 10 s to show.
    wait_for 30 window_shown || fail "no window 'Form1' within 30 s"
    xdotool windowfocus --sync "$window"
    coproc INJECTOR { "$injector" "$window" 2>"$session_dir/injector.log"; }
}

# Weston's desktop shows a window that its screen cannot hold at its top
# left; weston-debug reads what it shows. Without a panel, and the window
# without the decorations that Qt draws on Wayland, the design's coordinates
# are weston's window's too. Needs a session bus on which accessibility is on
# (tests/window/with_focus_listener.sh).
start_wayland_program() {
    export WAYLAND_DISPLAY=wayland-test
    printf '[shell]\npanel-position=none\n' >"$session_dir/weston.ini"
    weston --backend=x11-backend.so --config="$session_dir/weston.ini" --use-pixman --debug \
        --idle-time=0 --width=640 --height=420 --socket="$WAYLAND_DISPLAY" \
        --log="$session_dir/weston.log" 2>/dev/null &
    compositor=$!
    wait_for 10 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ||
        fail "weston did not start: $(cat "$session_dir/weston.log")"
    window=$(xwininfo -root -tree | awk '/"Weston Compositor/ { print $1; exit }')
    run_on_wayland "$1" "$2" weston_shows_the_form
}

# The same in sway, a compositor of wlroots, which floats the window at its
# top left. Sway refuses to run as root: it runs as nobody, with a runtime
# directory of its own, and the program, as root, reaches its socket by path.
start_sway_program() {
    # sway refuses to run as root: it runs as nobody, with a runtime directory
    # of its own beside the session's, which stays root's alone.
    sway_runtime=$(mktemp -d)
    chown nobody "$sway_runtime"
    local runtime=$sway_runtime
    xhost +si:localuser:nobody >/dev/null
    printf '%s\n' 'output * resolution 700x460' 'xwayland disable' 'default_border none' \
        'default_floating_border none' 'for_window [title=".*"] floating enable, move position 0 0' \
        >"$runtime/sway.conf"
    # Its shared memory in a /dev/shm of its own: in a chroot that one may be
    # root's alone. There / need not be a mount; /dev is one.
    XDG_RUNTIME_DIR=$runtime WLR_BACKENDS=x11 WLR_RENDERER=pixman HOME=$runtime \
        unshare --mount --propagation unchanged sh -c \
        'mount --make-rprivate /dev && mount -t tmpfs -o mode=1777 shm /dev/shm && exec "$@"' sway \
        setpriv --reuid=nobody --regid=nogroup --clear-groups \
        sway --config "$runtime/sway.conf" >"$session_dir/sway.log" 2>&1 &
    compositor=$!
    export WAYLAND_DISPLAY=$runtime/wayland-1
    wait_for 10 test -S "$WAYLAND_DISPLAY" || fail "sway did not start: $(cat "$session_dir/sway.log")"
    sway_window() {
        window=$(xwininfo -root -tree | awk '$2 == "(has" && / 700x460\+0\+0 / { print $1; exit }')
        [ -n "$window" ]
    }
    wait_for 10 sway_window || fail "no window of sway on the X server"
    sway_socket=$(ls "$runtime"/sway-ipc.*.sock)
    run_on_wayland "$1" "$2" sway_shows_the_form
}

# Starts PROGRAM on Wayland in the compositor whose window is $window, once
# SHOWN says that it shows the form.
run_on_wayland() {
    local program=$1 injector=$2 shown=$3
    [ -n "$window" ] || fail "no window of the compositor on the X server"
    window=$((window)) # in decimal, as xdotool gives window ids
    QT_QPA_PLATFORM=wayland QT_WAYLAND_DISABLE_WINDOWDECORATION=1 LC_ALL=de_DE.UTF-8 \
        "$program" 2>"$session_dir/program.log" &
    app=$!
    source "$harness/atspi.sh"
    wait_for 20 find_application ||
        fail "the program is not on the accessibility bus: $(cat "$session_dir"/*.log)"
    find_controls
    # The compositor has the X keyboard; a click on the form, where it has no
    # control, gives the window the compositor's, as a person's would.
    xdotool windowfocus --sync "$window"
    wait_for 20 "$shown" || fail "the compositor does not show the window"
    xdotool mousemove --window "$window" 300 60 click 1
    coproc INJECTOR { "$injector" "$window" 2>"$session_dir/injector.log"; }
}

sway_shows_the_form() {
    timeout 5 swaymsg --socket "$sway_socket" -t get_tree 2>/dev/null |
        grep -q '"name": "Form1"'
}
weston_shows_the_form() { timeout 5 weston-debug scene-graph | grep -q "top-level window 'Form1'"; }

shown() {
    call "$peer" "${control[Anzeige der Abstände]}" org.a11y.atspi.Text.GetText 0 "int32 -1" |
        sed -E "s/^\('(.*)',\)$/\1/; s/\\\\n/\n/g"
}

# Sets $window to the program's window once it is shown: the one its process
# owns, by _NET_WM_PID, so that no other window of that name is taken for it.
# Fails when the program ends first.
window_shown() {
    ended "$app" && fail "the program ended at start: $(cat "$session_dir/program.log")"
    window=$(xdotool search --all --onlyvisible --pid "$app" --name '^Form1$' 2>/dev/null |
        head -n 1) || true
    [ -n "$window" ]
}

# Sends one command to the injector and prints its answer: the moment of the
# press in milliseconds of the monotonic clock, and the X server's stamp.
inject() {
    echo "$*" >&"${INJECTOR[1]}"
    local answer
    # Generous: a command may wait 10 s itself, on a machine busy with other tests.
    read -r -t 30 answer <&"${INJECTOR[0]}" ||
        fail "the injector did not answer '$*': $(cat "$session_dir/injector.log")"
    printf '%s\n' "$answer"
}

# Presses "Ereignis" by the keys or the click X,Y given, and watches the button
# show it: adds the moment of the press and the X server's time of it to
# `times`, and to `delays` the ms until it showed, or "-" when it did not
# within 2 s.
press_shown() {
    local answer
    answer=$(inject shown "$1" 30 "${ereignis_rect[@]}")
    times+=("$(awk '{ print $1, $3 }' <<<"$answer")")
    if [[ $answer == *-* ]]; then
        delays+=(-)
    else
        delays+=("$(awk '{ printf "%.0f\n", $2 - $1 }' <<<"$answer")")
    fi
}

# What a control holds, as a person would get it: click in, select all, copy.
# Waits until the text matches the pattern, since the program handles the
# events at its own pace; each try apart by more than Qt's double-click
# interval, as a double click would leave Qt extending a later Shift+click
# from the word it selected.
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
        sleep 0.5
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

# Fails unless each gap line is its presses' interval by the X server's
# stamps, which the program measures by: the injector's answers to the
# presses, one a line, then the gap lines. The injector's own clock, read once
# the server has the press, may run late on a busy machine; it is shown beside.
# 10 ms of slack over the 5 ms that the two decimals round off: the server may
# stamp the injector's mark of the press a little after the press.
gaps_match_presses() {
    local presses=$1 lines=$2
    paste <(printf '%s\n' "$presses" | intervals) <(printf '%s\n' "$lines" | gaps_ms) |
        awk '{ d = $3 - $2; d = d < 0 ? -d : d
               printf "pressed %d ms apart by the stamps (%.1f by the injector), shown %d ms, off by %d ms\n", $2, $1, $3, d
               if (d > 15) bad = 1 } END { exit bad }' >&2 ||
        fail "a gap is off by more than 15 ms from its presses"
}
