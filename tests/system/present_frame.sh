#!/usr/bin/env bash
# Shows a frame of known pixels in the real window under Xvfb (present_frame, built beside the
# game: the desktop platform's window and screen and the graphics service as the game starts it)
# and reads the window back with xwd: every pixel of the 480 x 640 window must be the frame
# buffer's pixel at half its coordinates, doubled by the display's scaling copy. The dump is
# compared in r5g6b5, the frame's own format, whatever depth the X server shows it in.
set -euo pipefail
build=$1
source=$2

source "$source/tests/system/common.bash"

[ -x "$build/bin/present_frame" ] || fail "no present_frame in $build/bin"

source "$source/tests/system/display.bash"
start_display "$work" "$source"

"$build/bin/present_frame" >"$work/out" 2>"$work/err" &
program_pid=$!
for _ in $(seq 100); do
    grep -q ready "$work/out" 2>/dev/null && break
    kill -0 "$program_pid" 2>/dev/null || fail "present_frame ended: $(cat "$work/err")"
    sleep 0.1
done
grep -q ready "$work/out" || fail "present_frame showed nothing: $(cat "$work/err")"
window=$(xdotool search --name '^Tessak frame$' | head -n1 || true)
[ -n "$window" ] || fail "no window titled Tessak frame"

# The window may be mapped after the first present; it shows the frame again when exposed.
compared=""
for _ in $(seq 20); do
    xwd -silent -nobdrs -id "$window" >"$work/window.xwd"
    if compared=$(python3 - "$work/window.xwd" <<'PY'
import struct, sys

data = open(sys.argv[1], "rb").read()
header = struct.unpack(">25I", data[:100])
header_size, width, height = header[0], header[4], header[5]
byte_order, bits_per_pixel, bytes_per_line = header[7], header[11], header[12]
red_mask, green_mask, blue_mask, colours = header[14], header[15], header[16], header[19]
if (width, height) != (480, 640) or bits_per_pixel != 32:
    print(f"window is {width} x {height} at {bits_per_pixel} bits")
    sys.exit(1)
pixels = data[header_size + 12 * colours:]
order = "<" if byte_order == 0 else ">"

def to_r5g6b5(value):
    r = ((value & red_mask) >> ((red_mask & -red_mask).bit_length() - 1)) >> 3
    g = ((value & green_mask) >> ((green_mask & -green_mask).bit_length() - 1)) >> 2
    b = ((value & blue_mask) >> ((blue_mask & -blue_mask).bit_length() - 1)) >> 3
    return r << 11 | g << 5 | b

def pattern(x, y):
    return (x & 0x1f) << 11 | (y & 0x3f) << 5 | (((x >> 3) + (y >> 3)) & 0x1f)

bad = []
for y in range(height):
    row = pixels[y * bytes_per_line:y * bytes_per_line + 4 * width]
    for x, (value,) in enumerate(struct.iter_unpack(order + "I", row)):
        want = pattern(x // 2, y // 2)
        got = to_r5g6b5(value)
        if got != want:
            bad.append(f"({x}, {y}) shows {got:04x}, not {want:04x}")
if bad:
    print(f"{len(bad)} pixels differ; first: {bad[0]}")
    sys.exit(1)
print("all 480 x 640 pixels match")
PY
); then
        break
    fi
    sleep 0.25
done
[[ "$compared" == all* ]] || fail "$compared"

kill -TERM "$program_pid"
set +e
wait "$program_pid"
status=$?
set -e
program_pid=""
[ "$status" -eq 0 ] || fail "present_frame ended with $status: $(cat "$work/err")"
echo "ok: $compared"
