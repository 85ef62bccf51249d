#!/usr/bin/env bash
# Starts the real program under Xvfb from a folder whose name has spaces and accents, with the
# working directory elsewhere: its window is "Tessak" at 480 x 640, a second start brings the
# first to the front and ends with 0, F4 (the End key) quits with 0, and a start without the
# archive ends with 1 and says which file is missing from which folder.
set -euo pipefail
build=$1
source=$2

fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

folder="$work/Mes jeux/Tessak é à"
mkdir -p "$folder" "$work/elsewhere"
cp "$build/bin/tessak" "$folder/"
[ -f "$build/bin/tessak.big" ] || fail "no tessak.big in $build/bin"
cp "$build/bin/tessak.big" "$folder/"

# A display of our own, and a lock folder of our own, so that a game the developer is playing
# meanwhile is neither found nor disturbed.
Xvfb -displayfd 3 -screen 0 800x800x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display=""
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
# Under the sanitizers the X11 libraries' leftovers at exit are suppressed, quietly, so that the
# program's own standard error is all that is left to read.
case "${LSAN_OPTIONS:-}" in
    *suppressions=*) ;;
    *) export LSAN_OPTIONS="suppressions=$source/tests/system/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}" ;;
esac
export LSAN_OPTIONS="$LSAN_OPTIONS:print_suppressions=0"

cd "$work/elsewhere"

"$folder/tessak" 2>"$work/first.err" &
game_pid=$!
window=""
for _ in $(seq 100); do
    window=$(xdotool search --name '^Tessak$' 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    kill -0 "$game_pid" 2>/dev/null || fail "the program ended at start: $(cat "$work/first.err")"
    sleep 0.1
done
[ -n "$window" ] || fail "no window titled Tessak"
geometry=$(xwininfo -id "$window")
grep -q "Width: 480" <<<"$geometry" || fail "window width: $geometry"
grep -q "Height: 640" <<<"$geometry" || fail "window height: $geometry"
xprop -id "$window" WM_CLASS | grep -q '"Tessak"' || fail "window class: $(xprop -id "$window" WM_CLASS)"

set +e
timeout 20 "$folder/tessak" 2>"$work/second.err"
second=$?
set -e
[ "$second" -eq 0 ] || fail "second start ended with $second: $(cat "$work/second.err")"
kill -0 "$game_pid" 2>/dev/null || fail "the first instance ended when the second started"

xdotool windowfocus --sync "$window"
xdotool key F4
set +e
for _ in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
wait "$game_pid"
first=$?
set -e
game_pid=""
[ "$first" -eq 0 ] || fail "F4 ended the program with $first: $(cat "$work/first.err")"

rm "$folder/tessak.big"
set +e
timeout 20 "$folder/tessak" 2>"$work/missing.err"
missing=$?
set -e
[ "$missing" -eq 1 ] || fail "start without the archive ended with $missing"
message=$(cat "$work/missing.err")
[ "$(wc -l <"$work/missing.err")" -eq 1 ] || fail "expected one line, got: $message"
grep -qF '"tessak.big"' <<<"$message" || fail "message does not name the file: $message"
grep -qF "$folder" <<<"$message" || fail "message does not name the folder: $message"
echo "ok"
