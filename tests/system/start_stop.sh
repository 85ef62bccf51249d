#!/usr/bin/env bash
# Starts the real program under Xvfb from a folder whose name has spaces and accents, with the
# working directory elsewhere: its window is "Tessak" at 480 x 640, a second start brings the
# first to the front and ends with 0, F4 (the End key) quits with 0, and a start without the
# archive ends with 1 and says which file is missing from which folder.
set -euo pipefail
build=$1
source=$2

source "$source/tests/system/common.bash"

folder="$work/Mes jeux/Tessak é à"
mkdir -p "$folder" "$work/elsewhere"
cp "$build/bin/tessak" "$folder/"
[ -f "$build/bin/tessak.big" ] || fail "no tessak.big in $build/bin"
cp "$build/bin/tessak.big" "$folder/"

source "$source/tests/system/display.bash"
start_display "$work" "$source"

cd "$work/elsewhere"

"$folder/tessak" 2>"$work/first.err" &
program_pid=$!
wait_for_window Tessak "$work/first.err"
geometry=$(xwininfo -id "$window")
grep -q "Width: 480" <<<"$geometry" || fail "window width: $geometry"
grep -q "Height: 640" <<<"$geometry" || fail "window height: $geometry"
xprop -id "$window" WM_CLASS | grep -q '"Tessak"' || fail "window class: $(xprop -id "$window" WM_CLASS)"

set +e
timeout 20 "$folder/tessak" 2>"$work/second.err"
second=$?
set -e
[ "$second" -eq 0 ] || fail "second start ended with $second: $(cat "$work/second.err")"
kill -0 "$program_pid" 2>/dev/null || fail "the first instance ended when the second started"

press_end_key
[ "$status" -eq 0 ] || fail "F4 ended the program with $status: $(cat "$work/first.err")"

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
