# Sourced after common.bash by the system tests that show a window: a display of their own under
# Xvfb, a lock folder of their own (so a game the developer is playing meanwhile is neither found
# nor disturbed) and no sound device.
# start_display WORK SOURCE sets xvfb_pid, DISPLAY and XDG_RUNTIME_DIR; common.bash's clean-up
# kills xvfb_pid.
start_display() {
    local work=$1 source=$2 display=""
    Xvfb -displayfd 3 -screen 0 800x800x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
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
