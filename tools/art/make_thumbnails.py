#!/usr/bin/env python3
"""Writes the token thumbnails that the Web3 stand-in serves into assets/Services/Thumbnails/.

Run from anywhere: python3 tools/art/make_thumbnails.py
Each is a 64x64 PNG coin: a disc in the token's colour with a darker rim and a light notch pattern,
written with zlib alone so that no imaging package is needed.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "Services", "Thumbnails"))
SIZE = 64

# name: (fill, rim, notches)
COINS = {
    "plk": ("#8EE8FF", "#5637D6", 6),
    "snd": ("#FFD166", "#E8A93A", 8),
    "orb": ("#06D6A0", "#04A57B", 5),
    "wbnb": ("#FF9F43", "#E07A1F", 4),
    "spoof": ("#B9C1D0", "#8790A5", 6),
}


def rgb(hex_colour):
    return tuple(int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))


def pixel(x, y, fill, rim, notches):
    cx = cy = (SIZE - 1) / 2
    dx, dy = x - cx, y - cy
    r = math.hypot(dx, dy)
    outer = SIZE / 2 - 1
    if r > outer + 0.5:
        return (0, 0, 0, 0)
    alpha = int(255 * max(0.0, min(1.0, outer + 0.5 - r)))
    if r > outer - 5:
        colour = rim
    elif r < outer * 0.45 and int((math.atan2(dy, dx) + math.pi) / (2 * math.pi) * notches * 2) % 2 == 0:
        colour = tuple(min(255, c + 60) for c in fill)
    else:
        colour = fill
    return colour + (alpha,)


def png(rows):
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, (fill, rim, notches) in COINS.items():
        rows = [[pixel(x, y, rgb(fill), rgb(rim), notches) for x in range(SIZE)] for y in range(SIZE)]
        with open(os.path.join(OUT, name + ".png"), "wb") as f:
            f.write(png(rows))


if __name__ == "__main__":
    main()
