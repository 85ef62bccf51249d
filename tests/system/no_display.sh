#!/usr/bin/env bash
# Starts the real program with no display to show its window on: SDL would fall back on its
# off-screen driver and the game would run unseen, so the start must fail instead, with 1 and one
# line on standard error.
set -euo pipefail
build=$1
source=$2

source "$source/tests/system/common.bash"
mkdir -m 700 "$work/run"

set +e
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$work/run" SDL_AUDIODRIVER=dummy \
    timeout 20 "$build/bin/tessak" 2>"$work/err"
result=$?
set -e
[ "$result" -eq 1 ] || fail "a start without a display ended with $result: $(cat "$work/err")"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "expected one line, got: $(cat "$work/err")"
grep -q "display" "$work/err" || fail "the message does not say what is missing: $(cat "$work/err")"
echo "ok"
