#!/usr/bin/env python3
"""Reads an xwd dump of the game's window. `png DUMP OUT` writes it as a PNG to look at;
`differs DUMP OTHER` prints the share of pixels (0 to 1) in which two dumps differ."""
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


def differs(first, second):
    _, _, a = read(first)
    _, _, b = read(second)
    total = sum(len(row) for row in a)
    changed = sum(1 for ra, rb in zip(a, b) for pa, pb in zip(ra, rb) if pa != pb)
    print(f"{changed / total:.3f}")


if __name__ == "__main__":
    {"png": png, "differs": differs}[sys.argv[1]](*sys.argv[2:])
