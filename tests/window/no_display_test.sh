#!/usr/bin/env bash
# Started where no display can be reached, the program says so in one line
# on stderr and ends with a failure status instead of aborting.
set -u
program=$1
failures=0

for display in "" ":1999"; do
    stderr=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" "$program" 2>&1 >/dev/null)
    status=$?
    lines=$(printf '%s\n' "$stderr" | wc -l)
    echo "DISPLAY='$display': status $status, stderr: $stderr"
    if [ "$status" -eq 0 ] || [ "$status" -ge 128 ] || [ "$lines" -ne 1 ] || [ -z "$stderr" ]; then
        echo "FAILED: expected one line on stderr and a status from 1 to 127"
        failures=$((failures + 1))
    fi
done
exit "$failures"
