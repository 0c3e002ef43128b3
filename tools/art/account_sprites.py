#!/usr/bin/env python3
"""Writes the sign-in and profile sprites into assets/Sprites/, with the shapes and palette of
make_sprites.py (whose helpers it uses).

Run from anywhere: python3 tools/art/account_sprites.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_sprites as art  # noqa: E402  (its sprites are not written: only main() writes them)

W = art.WHITE

art.sprites.clear()


def person(cx, top, scale, fill):
    """A head and shoulders, `scale` 1 for a 96-unit icon."""
    s = scale
    head = art.circle(cx, top + 16 * s, 15 * s, fill)
    body = art.path(
        f"M{art.f(cx - 30 * s)} {art.f(top + 66 * s)}C{art.f(cx - 26 * s)} {art.f(top + 44 * s)} "
        f"{art.f(cx - 14 * s)} {art.f(top + 38 * s)} {art.f(cx)} {art.f(top + 38 * s)}"
        f"C{art.f(cx + 14 * s)} {art.f(top + 38 * s)} {art.f(cx + 26 * s)} {art.f(top + 44 * s)} "
        f"{art.f(cx + 30 * s)} {art.f(top + 66 * s)}Z", fill)
    return head + body


# White glyphs for coloured buttons.
art.svg("person", 96, 96, person(48, 14, 1.0, W))
art.svg("people", 96, 96,
        person(62, 16, 0.8, W) + art.circle(38, 34, 17, art.SKY_D) + person(38, 22, 0.9, W))

# The lobby: a cube in three shades.
art.svg("cube", 96, 96,
        art.poly([(48, 12), (84, 30), (48, 48), (12, 30)], W)
        + art.poly([(12, 30), (48, 48), (48, 88), (12, 70)], W, ' fill-opacity="0.7"')
        + art.poly([(84, 30), (48, 48), (48, 88), (84, 70)], W, ' fill-opacity="0.45"'))

# The YUX token: a teal coin with a raised rim.
art.svg("token_yux", 96, 96,
        art.circle(48, 51, 40, art.TEAL_D) + art.circle(48, 47, 40, art.TEAL)
        + art.circle(48, 47, 29, art.TEAL_D) + art.circle(48, 45, 28, "#5ED6CB")
        + art.path("M36 30L48 46L60 30M48 46L48 64", stroke=W, sw=8)
        + art.rect(26, 22, 20, 6, 3, W, ' fill-opacity="0.35"'))


if __name__ == "__main__":
    art.main()
