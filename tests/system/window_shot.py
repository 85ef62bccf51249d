#!/usr/bin/env python3
"""Reads an xwd dump of the game's window. `png DUMP OUT` writes it as a PNG to look at;
`differs DUMP OTHER [X Y W H]` prints the share of pixels (0 to 1) in which two dumps differ, in
the whole window or in the rectangle X Y W H; `colours DUMP X Y W H` prints how many colours the
rectangle holds."""
import struct
import sys
import zlib


def read(path):
    data = open(path, "rb").read()
    header = struct.unpack(">25I", data[:100])
    size, width, height = header[0], header[4], header[5]
    order = "<" if header[7] == 0 else ">"
    per_line, colours = header[12], header[19]
    masks = header[14:17]
    pixels = data[size + 12 * colours:]
    rows = []
    for y in range(height):
        row = pixels[y * per_line:y * per_line + 4 * width]
        values = [v for (v,) in struct.iter_unpack(order + "I", row)]
        rows.append([tuple((v & m) >> ((m & -m).bit_length() - 1) for m in masks) for v in values])
    return width, height, rows


def png(path, out):
    width, height, rows = read(path)
    raw = b"".join(b"\0" + bytes(c for pixel in row for c in pixel) for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(out, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw)))
        f.write(chunk(b"IEND", b""))


def words(path, x=None, y=None, w=None, h=None):
    """The rows of the dump (or of the rectangle in it) as runs of 32-bit pixel words."""
    data = open(path, "rb").read()
    header = struct.unpack(">25I", data[:100])
    size, width, height = header[0], header[4], header[5]
    per_line, colours = header[12], header[19]
    pixels = memoryview(data)[size + 12 * colours:]
    if x is None:
        x, y, w, h = 0, 0, width, height
    x, y, w, h = int(x), int(y), int(w), int(h)
    return [pixels[r * per_line + 4 * x:r * per_line + 4 * (x + w)].cast("I") for r in range(y, y + h)]


def differs(first, second, *rect):
    a = words(first, *rect)
    b = words(second, *rect)
    total = sum(len(row) for row in a)
    changed = sum(1 for ra, rb in zip(a, b) for pa, pb in zip(ra, rb) if pa != pb)
    print(f"{changed / max(total, 1):.3f}")


def colours(path, *rect):
    print(len({pixel for row in words(path, *rect) for pixel in row}))


if __name__ == "__main__":
    {"png": png, "differs": differs, "colours": colours}[sys.argv[1]](*sys.argv[2:])
