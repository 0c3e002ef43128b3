#!/usr/bin/env python3
"""Writes the social sign-in stand-in's test-user picture, assets/Services/SocialPicture.png.

Run from anywhere: python3 tools/art/make_social_picture.py
A 200 x 200 PNG drawn in code (a head and shoulders on a sky circle), written with zlib alone so
that no imaging package is needed.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "Services", "SocialPicture.png"))
SIZE = 200
SAMPLES = 4  # per axis, for smooth edges


def hex_rgb(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


BACK = hex_rgb("#4CC9F0")
RING = hex_rgb("#2B96C2")
SKIN = hex_rgb("#FFD9B0")
HAIR = hex_rgb("#6A4A3A")
SHIRT = hex_rgb("#FF9F43")
EYES = hex_rgb("#1E2A4A")


def inside_circle(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def colour_at(x, y):
    """The colour of one sample, or None outside the round picture."""
    if not inside_circle(x, y, 100, 100, 100):
        return None
    if not inside_circle(x, y, 100, 100, 94):
        return RING
    # shoulders: the top of a wide circle below the head
    if inside_circle(x, y, 100, 214, 78):
        return SHIRT
    # neck
    if 88 <= x <= 112 and 110 <= y <= 142:
        return SKIN
    # hair behind the head, then the face
    if inside_circle(x, y, 100, 78, 42) and y < 80:
        return HAIR
    if inside_circle(x, y, 100, 86, 36):
        if inside_circle(x, y, 87, 88, 4.5) or inside_circle(x, y, 113, 88, 4.5):
            return EYES
        # a smile: a thin ring piece below the eyes
        d = ((x - 100) ** 2 + (y - 94) ** 2) ** 0.5
        if 12 <= d <= 16 and y > 100:
            return EYES
        return SKIN
    return BACK


def pixel(px, py):
    total = [0, 0, 0, 0]
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            c = colour_at(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
            if c is None:
                continue
            total[0] += c[0]
            total[1] += c[1]
            total[2] += c[2]
            total[3] += 255
    n = SAMPLES * SAMPLES
    alpha = total[3] // n
    if alpha == 0:
        return (0, 0, 0, 0)
    covered = total[3] // 255
    return (total[0] // covered, total[1] // covered, total[2] // covered, alpha)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def main():
    rows = bytearray()
    for y in range(SIZE):
        rows.append(0)  # no filter
        for x in range(SIZE):
            rows.extend(pixel(x, y))
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "wb") as fh:
        fh.write(png)
    print(f"{OUT} written ({len(png)} bytes)")


if __name__ == "__main__":
    main()
