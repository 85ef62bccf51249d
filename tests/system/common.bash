# Sourced first by every system test: a failure says what went wrong and ends the test; the test
# works in a folder of its own, which goes at exit together with the program (program_pid) and the
# display (xvfb_pid) it started; the sanitizers' suppressions cover what the X11 libraries leave
# at exit.
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
program_pid=""
xvfb_pid=""
cleanup() {
    # A program still running here has failed its test already, and may be deaf to SIGTERM.
    [ -n "$program_pid" ] && kill -KILL "$program_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

case "${LSAN_OPTIONS:-}" in
    *suppressions=*) ;;
    *) export LSAN_OPTIONS="suppressions=$source/tests/system/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}" ;;
esac
export LSAN_OPTIONS="$LSAN_OPTIONS:print_suppressions=0"
