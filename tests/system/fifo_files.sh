#!/usr/bin/env bash
# Puts FIFOs in place of the files the real program reads beside itself. In place of the three
# handset files they are refused at once, as if missing: the game starts, and the End key and
# SIGTERM each end it with 0. In place of the archive the start fails with 1 and one line.
set -euo pipefail
build=$1
source=$2

source "$source/tests/system/common.bash"
cp "$build/bin/tessak" "$build/bin/tessak.big" "$work/"
for name in device.conf softkey.conf properties.dat; do mkfifo "$work/$name"; done
source "$source/tests/system/display.bash"
start_display "$work" "$source"

"$work/tessak" 2>"$work/end.err" &
program_pid=$!
wait_for_window Tessak "$work/end.err"
press_end_key
[ "$status" -eq 0 ] || fail "F4 ended the program with $status: $(cat "$work/end.err")"

"$work/tessak" 2>"$work/term.err" &
program_pid=$!
wait_for_window Tessak "$work/term.err"
kill -TERM "$program_pid"
wait_for_end 20
[ "$status" -eq 0 ] || fail "SIGTERM ended the program with $status: $(cat "$work/term.err")"

rm "$work/tessak.big"
mkfifo "$work/tessak.big"
set +e
timeout 20 "$work/tessak" 2>"$work/archive.err"
result=$?
set -e
[ "$result" -eq 1 ] || fail "a FIFO for the archive ended the start with $result: $(cat "$work/archive.err")"
[ "$(wc -l <"$work/archive.err")" -eq 1 ] || fail "expected one line, got: $(cat "$work/archive.err")"
grep -qF '"tessak.big"' "$work/archive.err" || fail "the message does not name the file: $(cat "$work/archive.err")"
echo "ok"
