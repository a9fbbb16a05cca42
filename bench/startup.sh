#!/bin/bash
# Start-up of the program against a bare Qt window of the same size, on a
# private Xvfb: median time from exec to the first frame, median peak memory
# at that moment, and median time from exec to the window's map.
#
#   bench/startup.sh [BUILD_DIR] [RUNS]      (defaults: build/release, 15)
set -euo pipefail

build=${1:-build/release}
runs=${2:-15}
program=$build/window/abstandsmessung
bare=$build/bench/bare_window
probe=$build/bench/startup_probe
for file in "$program" "$bare" "$probe"; do
    [[ -x $file ]] || { echo "startup.sh: $file is missing; build first" >&2; exit 1; }
done

source "$(dirname "$0")/../harness/shell.sh"
work=$(mktemp -d)
trap 'stop "${xvfb:-}"; rm -rf "$work"' EXIT
# -br: a black root, which the probe takes for "not painted yet".
start_xvfb "$work" -screen 0 1280x1024x24 -br
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_SCALE_FACTOR QT_FONT_DPI

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

commands=(program bare caption)
run() {
    case $1 in
    program) "$probe" "$program" ;;
    bare) "$probe" "$bare" ;;
    caption) "$probe" "$bare" Mittelwert ;;
    esac
}

# One unmeasured start each, so that all find their libraries in the page cache.
for command in "${commands[@]}"; do run "$command" >/dev/null; done
# Each round starts the three in an order of its own: a start right after a
# given other one may find the machine in a state that favours it.
for ((i = 0; i < runs; i++)); do
    for command in $(shuf -e "${commands[@]}"); do run "$command" >>"$work/$command"; done
done

column() { cut -d' ' -f"$2" "$work/$1" | median; }
# The first, second and third quartile of the numbers on standard input.
quartiles() {
    sort -n | awk '{ v[NR] = $1 }
        function at(p,  i, f) { i = p * (NR - 1) + 1; f = int(i); return v[f] + (i - f) * (v[f + 1] - v[f]) }
        END { printf "%.3f %.3f %.3f\n", at(0.25), at(0.5), at(0.75) }'
}
echo "runs each: $runs, medians"
# The targets hold against the window with one caption, which pays for the
# fonts too; the empty window shows what the fonts cost.
for baseline in bare caption; do
    awk -v name="$baseline" -v pm="$(column program 1)" -v bm="$(column "$baseline" 1)" \
        -v pk="$(column program 2)" -v bk="$(column "$baseline" 2)" \
        -v pp="$(column program 3)" -v bp="$(column "$baseline" 3)" 'BEGIN {
        caption = name == "caption"
        printf "against %s:\n", caption ? "a window with one caption" : "an empty window"
        printf "  first frame  program %.1f ms, baseline %.1f ms, ratio %.3f%s\n", pm, bm, pm / bm,
            caption ? " (target <= 1.00)" : ""
        printf "  peak memory  program %.1f MB, baseline %.1f MB, difference %.2f MB%s\n", pk / 1024,
            bk / 1024, (pk - bk) / 1024, caption ? " (target <= 2)" : ""
        printf "  map          program %.1f ms, baseline %.1f ms, ratio %.3f\n", pp, bp, pp / bp
    }'
done
# A start takes 10 % more or less from one run to the next on a shared
# machine; the runs of one round come one after another, so the ratio within
# each round shows how far the median can be trusted.
ratios() { paste -d' ' "$work/program" "$work/caption" | awk -v f="$1" '{ print $f / $(f + 3) }' | quartiles; }
read -r low middle high < <(ratios 1)
echo "  first frame ratio of each round: quartiles $low, $middle, $high"
read -r low middle high < <(ratios 3)
echo "  map ratio of each round: quartiles $low, $middle, $high"
