#!/usr/bin/env bash
# Plays the real program under Xvfb as a player would, with sound on through SDL's disk audio:
# the sound question answered yes, the splash, the intro card, the title and the main menu, a new
# game on the first area; the right soft key (F2) held long and pressed short opens and shuts the
# pause menu once each; resume, the options and back, the leave question back to the main menu,
# and there the quit question, answered yes, ends the program with 0. The menu's sound reaches
# the audio file. SHOTS=folder keeps a PNG of each page.
set -euo pipefail
build=$1
source=$2

source "$source/tests/system/common.bash"
cp "$build/bin/tessak" "$build/bin/tessak.big" "$work/"
source "$source/tests/system/display.bash"
start_display "$work" "$source"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"

shots=${SHOTS:-}
# shot NAME dumps the window as NAME.xwd (and a PNG of it into SHOTS when set), a moment after
# the last key.
shot() {
    sleep "${pause:-0.7}"
    xwd -silent -nobdrs -id "$window" >"$work/$1.xwd"
    [ -n "$shots" ] && python3 "$source/tests/system/window_shot.py" png "$work/$1.xwd" "$shots/$1.png"
    return 0
}
differs() { python3 "$source/tests/system/window_shot.py" differs "$work/$1.xwd" "$work/$2.xwd"; }
# The dump NAME shows something else than the dump OTHER (more than a fifth of the pixels changed).
expect_covered() {
    local share
    share=$(differs "$1" "$2")
    python3 -c "import sys; sys.exit(0 if $share > 0.2 else 1)" || fail "$1 looks like $2 (changed $share)"
}
expect_like() {
    local share
    share=$(differs "$1" "$2")
    python3 -c "import sys; sys.exit(0 if $share < 0.1 else 1)" || fail "$1 is not $2 (changed $share)"
}
# One key, pressed and released; the pages fold the keys of one frame together, so each waits.
# wait_change NAME OTHER dumps the window as NAME until it is no longer OTHER (another page covers
# it), wait_like NAME OTHER until it is OTHER's page again; each waits up to about 15 s, so that a
# slow machine does not fail the test.
wait_change() {
    for _ in $(seq 50); do
        pause=0.2 shot "$1"
        python3 -c "import sys; sys.exit(0 if $(differs "$1" "$2") > 0.2 else 1)" && return 0
    done
    fail "$2 stayed: $1 still shows it"
}
wait_like() {
    for _ in $(seq 50); do
        pause=0.2 shot "$1"
        python3 -c "import sys; sys.exit(0 if $(differs "$1" "$2") < 0.1 else 1)" && return 0
    done
    fail "$1 does not come back to $2"
}
# wait_differ NAME OTHER waits in the same way until the dumps differ at all (another page over
# the same panel, say).
wait_differ() {
    for _ in $(seq 50); do
        pause=0.2 shot "$1"
        python3 -c "import sys; sys.exit(0 if $(differs "$1" "$2") > 0.002 else 1)" && return 0
    done
    fail "$1 is still $2"
}
key() { xdotool key --window "$window" "$1"; sleep 0.3; }
# A long hold: the press acts, the release comes on the page it opened or uncovered.
hold() { xdotool keydown --window "$window" "$1"; sleep 1.5; xdotool keyup --window "$window" "$1"; }

"$work/tessak" 2>"$work/err" &
program_pid=$!
wait_for_window Tessak "$work/err"
xdotool windowfocus "$window" 2>/dev/null || true
pause=0 shot start
wait_change sound_question start
# The question's first entry is no.
key Down
shot sound_question_yes
key Return
wait_change splash sound_question_yes
wait_change intro_card splash
wait_change title intro_card
# The title waits 3 s, plays its intro and then shows the main menu by itself.
sleep 10
shot main_menu
expect_covered main_menu intro_card
# New game, the first entry without a saved game.
key Return
wait_change game main_menu
# The loading ends, and the area settles.
sleep 3
shot game

hold F2
wait_change pause_long game
# The release did not close it again.
shot pause_long_later
expect_like pause_long_later pause_long
hold F2
wait_like game_after_long game
# Nor did the release, on the game again, open it again.
shot game_after_long_later
expect_covered pause_long game_after_long_later
key F2
wait_change pause_short game
key F2
wait_like game_after_short game
shot game_after_short_later
expect_covered pause_long game_after_short_later
key F2
wait_change pause_again game
# Resume, the first entry.
key Return
wait_like resumed game

key F2
key Down
key Down
key Return
wait_differ options pause_again
key F2
wait_differ pause_after_options options
expect_like pause_after_options pause_again
# Leave the game, the last entry; its question's yes is the second entry.
key Down
key Down
key Down
shot leave_focused
key Return
wait_differ leave_question leave_focused
key Down
key Return
wait_change menu_again game
# Back on the main menu asks to quit.
key F2
wait_differ quit_question menu_again
key Down
key Return
wait_for_end 20
[ "$status" -eq 0 ] || fail "quitting ended the program with $status: $(cat "$work/err")"

[ -s "$work/audio.raw" ] || fail "no audio file"
python3 - "$work/audio.raw" <<'PY' || fail "the audio file holds only silence"
import sys
data = open(sys.argv[1], "rb").read()
sys.exit(0 if any(b not in (0, 0x80) for b in data[: 1 << 24]) else 1)
PY
echo "ok"
