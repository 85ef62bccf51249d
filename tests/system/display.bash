# Sourced after common.bash by the system tests that show a window: a display of their own under
# Xvfb, a lock folder of their own (so a game the developer is playing meanwhile is neither found
# nor disturbed) and no sound device.
# start_display WORK SOURCE sets xvfb_pid, DISPLAY and XDG_RUNTIME_DIR; common.bash's clean-up
# kills xvfb_pid.
start_display() {
    local work=$1 source=$2 display=""
    # -noreset: a server whose last client went (a killed or ended program) resets itself, and a
    # program started meanwhile finds no display.
    Xvfb -displayfd 3 -screen 0 800x800x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        display=$(head -n1 "$work/display" 2>/dev/null || true)
        [ -n "$display" ] && break
        sleep 0.1
    done
    [ -n "$display" ] || fail "Xvfb did not start"
    export DISPLAY=":$display"
    export XDG_RUNTIME_DIR="$work/run"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    export SDL_AUDIODRIVER=dummy
}

# wait_for_window TITLE ERR sets window to the id of the program_pid's window titled TITLE, and
# fails when the program ends first (with what it wrote to ERR) or shows no such window in time.
wait_for_window() {
    local title=$1 err=$2
    window=""
    # Generous waits: under the sanitizers on a busy machine a start can take several seconds.
    for _ in $(seq 300); do
        window=$(xdotool search --name "^$title\$" 2>/dev/null | head -n1 || true)
        [ -n "$window" ] && return 0
        kill -0 "$program_pid" 2>/dev/null || fail "the program ended at start: $(cat "$err")"
        sleep 0.1
    done
    fail "no window titled $title"
}

# wait_for_end SECONDS sets status to program_pid's exit status, and fails when it is still
# running after SECONDS.
wait_for_end() {
    local seconds=$1
    for _ in $(seq $((seconds * 10))); do
        kill -0 "$program_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$program_pid" 2>/dev/null && fail "the program still runs after $seconds s"
    set +e
    wait "$program_pid"
    status=$?
    set -e
    program_pid=""
}

# press_end_key presses F4 (the End key) in the program_pid's window, again each second until the
# program has ended, so that a press that arrives before the window takes keys is not the end of
# the test; then sets status as wait_for_end does, and fails when the program outlived the presses.
press_end_key() {
    xdotool windowfocus "$window" 2>/dev/null || true
    for _ in $(seq 30); do
        kill -0 "$program_pid" 2>/dev/null || break
        xdotool key --window "$window" F4 2>/dev/null || true
        for _ in $(seq 10); do
            kill -0 "$program_pid" 2>/dev/null || break
            sleep 0.1
        done
    done
    wait_for_end 1
}
