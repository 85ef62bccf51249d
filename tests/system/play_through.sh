#!/usr/bin/env bash
# Plays the real program under Xvfb as a player would, with sound on through SDL's disk audio:
# the sound question answered yes, the splash, the intro card, the title and the main menu, a new
# game on the first area; the right soft key (F2) held long and pressed short opens and shuts the
# pause menu once each; resume, the options and back, the leave question back to the main menu,
# and there the quit question, answered yes, ends the program with 0. The menu's sound reaches
# the audio file. SHOTS=folder keeps a PNG of each page.
set -Eeuo pipefail
build=$1
source=$2

source "$source/tests/system/common.bash"
cp "$build/bin/tessak" "$build/bin/tessak.big" "$work/"
source "$source/tests/system/display.bash"
start_display "$work" "$source"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"

shots=${SHOTS:-}
# The step the test is in, named by every failure, together with the program's end when it has
# ended: a key pressed on a window that is gone, or any other command that fails, says where.
step="start"
ended() {
    [ -n "$program_pid" ] && ! kill -0 "$program_pid" 2>/dev/null
}
program_state() {
    if ended; then
        local status=0
        wait "$program_pid" || status=$?
        program_pid=""
        echo " (the program had ended with $status: $(tail -n 5 "$work/err"))"
    fi
}
trap 'fail "$step: a command failed$(program_state)"' ERR
# shot NAME dumps the window as NAME.xwd (and a PNG of it into SHOTS when set), a moment after
# the last key.
shot() {
    sleep "${pause:-0.7}"
    xwd -silent -nobdrs -id "$window" >"$work/$1.xwd" 2>/dev/null ||
        fail "$step: no dump of the window as $1$(program_state)"
    [ -n "$shots" ] && python3 "$source/tests/system/window_shot.py" png "$work/$1.xwd" "$shots/$1.png"
    return 0
}
# differs NAME OTHER [X Y W H]: the share of pixels in which the dumps differ.
differs() { python3 "$source/tests/system/window_shot.py" differs "$work/$1.xwd" "$work/$2.xwd" "${@:3}"; }
# The dump NAME shows something else than the dump OTHER (more than a fifth of the pixels changed).
expect_covered() {
    local share
    share=$(differs "$1" "$2")
    python3 -c "import sys; sys.exit(0 if $share > 0.2 else 1)" || fail "$step: $1 looks like $2 (changed $share)"
}
expect_like() {
    local share
    share=$(differs "$1" "$2")
    python3 -c "import sys; sys.exit(0 if $share < 0.1 else 1)" || fail "$step: $1 is not $2 (changed $share)"
}
# wait_until NAME OTHER TEST [X Y W H] dumps the window as NAME until the share of pixels in
# which it differs from OTHER (in the rectangle, when given) passes the Python TEST on "share";
# up to about 30 s, so that a slow or busy machine does not fail the test.
wait_until() {
    local name=$1 other=$2 test=$3 share
    shift 3
    for _ in $(seq 100); do
        pause=0.2 shot "$name"
        share=$(differs "$name" "$other" "$@")
        python3 -c "import sys; share = $share; sys.exit(0 if $test else 1)" && return 0
        ended && break
    done
    fail "$step: $name still compares with $other as $share, not as $test$(program_state)"
}
# wait_change NAME OTHER: another page covers OTHER's; wait_like NAME OTHER: OTHER's page is back;
# wait_differ NAME OTHER: the dumps differ at all (another page over the same panel, a focus
# moved).
wait_change() { wait_until "$1" "$2" "share > 0.2"; }
wait_like() { wait_until "$1" "$2" "share < 0.1"; }
wait_differ() { wait_until "$1" "$2" "share > 0.002"; }
# wait_steady NAME: the window holds still (two dumps alike), so that a page that opens with an
# animation takes the keys that follow.
wait_steady() {
    local share=""
    pause=0.2 shot "$1"
    for _ in $(seq 100); do
        cp "$work/$1.xwd" "$work/$1.before.xwd"
        pause=0.2 shot "$1"
        share=$(differs "$1" "$1.before")
        [ "$share" = "0.000" ] && return 0
        ended && break
    done
    fail "$step: $1 does not hold still (changed $share)$(program_state)"
}
# The soft keys' corner at the bottom right of the window, where the main menu shows its back key
# and the pages before it show none.
corner="440 610 40 30"
# soft_key_shown NAME dumps the window as NAME until the corner shows a soft key, up to about
# 30 s; with OTHER, a soft key other than the one in OTHER's corner.
soft_key_shown() {
    local count=0 share=1
    for _ in $(seq 100); do
        pause=0.2 shot "$1"
        count=$(python3 "$source/tests/system/window_shot.py" colours "$work/$1.xwd" $corner)
        [ $# -gt 1 ] && share=$(differs "$1" "$2" $corner)
        [ "$count" -gt 1 ] && python3 -c "import sys; sys.exit(0 if $share > 0.02 else 1)" && return 0
        ended && break
    done
    fail "$step: $1 shows no${2:+ other} soft key in its corner$(program_state)"
}
# One key, pressed and released, on a program still running; the pages fold the keys of one frame
# together, so each waits, and each step waits for the page it answers before its key.
key() {
    ended && fail "$step: the program had ended before $1$(program_state)"
    xdotool key --window "$window" "$1" 2>/dev/null || fail "$step: $1 was not sent$(program_state)"
    sleep 0.3
}
# A long hold: the press acts, the release comes on the page it opened or uncovered.
hold() {
    ended && fail "$step: the program had ended before holding $1$(program_state)"
    xdotool keydown --window "$window" "$1" 2>/dev/null || fail "$step: $1 was not held$(program_state)"
    sleep 1.5
    xdotool keyup --window "$window" "$1" 2>/dev/null || fail "$step: $1 was not released$(program_state)"
}

"$work/tessak" 2>"$work/err" &
program_pid=$!
wait_for_window Tessak "$work/err"
xdotool windowfocus "$window" 2>/dev/null || true
pause=0 shot start
step="the sound question"
wait_change sound_question start
wait_steady sound_question
# The question's first entry is no.
key Down
wait_differ sound_question_yes sound_question
key Return
step="the splash and the intro card"
wait_change splash sound_question_yes
wait_change intro_card splash
# The title waits 3 s and plays its intro; then the main menu shows its soft keys.
step="the main menu"
soft_key_shown main_menu
wait_steady main_menu
expect_covered main_menu splash
# New game, the first entry without a saved game.
step="a new game"
key Return
wait_change loading main_menu
# The loading page shows no soft key; the game shows its own in the corner, unlike the menu's.
soft_key_shown game main_menu
# The area settles.
sleep 2
shot game

step="the pause menu held open"
hold F2
wait_change pause_long game
# The release did not close it again.
shot pause_long_later
expect_like pause_long_later pause_long
step="the pause menu held shut"
hold F2
wait_like game_after_long game
# Nor did the release, on the game again, open it again.
shot game_after_long_later
expect_covered pause_long game_after_long_later
step="the pause menu pressed open and shut"
key F2
wait_change pause_short game
key F2
wait_like game_after_short game
shot game_after_short_later
expect_covered pause_long game_after_short_later
step="resume"
key F2
wait_change pause_again game
# Resume, the first entry.
key Return
wait_like resumed game

# The options, the third entry, and back.
step="the options"
key F2
wait_like pause_menu pause_again
key Down
wait_differ pause_second pause_menu
key Down
wait_differ pause_third pause_second
key Return
wait_differ options pause_third
wait_steady options
key F2
wait_like pause_after_options pause_again
# Leave the game, the last entry; its question's yes is the second entry.
step="leave the game"
key Down
wait_differ pause_fourth pause_after_options
key Down
wait_differ pause_fifth pause_fourth
key Down
wait_differ leave_focused pause_fifth
key Return
wait_differ leave_question leave_focused
wait_steady leave_question
key Down
wait_differ leave_yes leave_question
key Return
step="the main menu again"
wait_until menu_again main_menu "share < 0.1" $corner
wait_like menu_again main_menu
wait_steady menu_again
# Back on the main menu asks to quit; its yes is the second entry.
step="the quit question"
key F2
wait_differ quit_question menu_again
wait_steady quit_question
key Down
wait_differ quit_yes quit_question
# The yes acts on the key's press: the program may close its window before the release reaches
# it, and then xdotool fails although the key was taken. Whether it was is what the end shows.
xdotool key --window "$window" Return 2>/dev/null || true
step="the end"
wait_for_end 20
[ "$status" -eq 0 ] || fail "quitting ended the program with $status: $(cat "$work/err")"

[ -s "$work/audio.raw" ] || fail "no audio file"
python3 - "$work/audio.raw" <<'PY' || fail "the audio file holds only silence"
import sys
data = open(sys.argv[1], "rb").read()
sys.exit(0 if any(b not in (0, 0x80) for b in data[: 1 << 24]) else 1)
PY
echo "ok"
