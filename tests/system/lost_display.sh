#!/usr/bin/env bash
# Kills the real program's connection to the X server while it runs (as when the display goes
# away): Xlib ends the process from inside its event loop, and that exit must not let a frame
# timer fire into what the exit frees. Under the sanitizers such a race shows as a report on
# standard error; it came in most runs, so the test runs a few.
set -euo pipefail
build=$1
source=$2

source "$source/tests/system/common.bash"
cp "$build/bin/tessak" "$build/bin/tessak.big" "$work/"
source "$source/tests/system/display.bash"
start_display "$work" "$source"

for run in 1 2 3; do
    "$work/tessak" 2>"$work/err.$run" &
    program_pid=$!
    wait_for_window Tessak "$work/err.$run"
    # A few frames first, so that the timer is armed and firing when the connection goes.
    sleep 0.5
    xdotool windowkill "$window"
    wait_for_end 30
    [ "$status" -ne 0 ] || fail "run $run: a lost display ended the program with 0"
    if grep -qE "Sanitizer|runtime error" "$work/err.$run"; then
        fail "run $run: $(cat "$work/err.$run")"
    fi
done
echo "ok"
