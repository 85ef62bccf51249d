# Sourced by the system tests: a display of their own under Xvfb, a lock folder of their own (so a
# game the developer is playing meanwhile is neither found nor disturbed), no sound device, and the
# sanitizers' suppressions for what the X11 libraries leave at exit.
# start_display WORK SOURCE sets xvfb_pid, DISPLAY and XDG_RUNTIME_DIR; the caller's clean-up kills
# xvfb_pid.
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
    case "${LSAN_OPTIONS:-}" in
        *suppressions=*) ;;
        *) export LSAN_OPTIONS="suppressions=$source/tests/system/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}" ;;
    esac
    export LSAN_OPTIONS="$LSAN_OPTIONS:print_suppressions=0"
}
