#!/usr/bin/env python3
"""Writes every UI sprite of the app as a small SVG into assets/Sprites/.

Run from anywhere: python3 tools/art/make_sprites.py
The SVGs are rasterised at run time by nanosvg (SDL_image), so only plain shapes, paths and
linear/radial gradients are used: no text, filters, masks, clip paths, CSS classes or <use>.

Palette (flat, one shade darker for lips and edges, white highlights at low opacity):
  navy   #1E2A4A  background          navy_light #2E3F6E   navy_deep #141C33
  cream  #FFF6E5  panels              cream_dark #F0DFC0
  teal   #2EC4B6  / #1E9488           coral  #FF6B6B / #D94A4F
  sun    #FFD166  / #E8A93A           grape  #8E7DBE / #6A5A9C
  leaf   #06D6A0  / #04A57B           sky    #4CC9F0 / #2B96C2
  orange #FF9F43  / #E07A1F           grey   #B9C1D0 / #8790A5
  gem (brand) #8EE8FF -> #4CC9F0 -> #7B5CFF -> #5637D6 (cyan to violet)

Suggested tint lists for sprites drawn white (block_tile, line_dot, line_segment*, cell_bg):
  game-1 blocks (index 0..19): #8E7DBE #4CC9F0 #2EC4B6 #06D6A0 #FFD166 #FF9F43 #FF6B6B
    #F78FB3 #B388EB #5E9BFF #26C6DA #43D18B #A3D65C #FFC93C #FF8C5A #EF5B7B #C56CF0
    #7D8CFF #3FB8AF #E0A458
  game-2 blocks (k = 0..11): #B9C1D0 #4CC9F0 #2EC4B6 #06D6A0 #FFD166 #FF9F43 #FF6B6B
    #F78FB3 #B388EB #5E9BFF #EF5B7B #FFC93C
  game-3 line colours (0 = empty, transparent), chosen so every pair stays apart for red-green
    colour-blind eyes: #E63946 #FFD23F #3A86FF #55BB77 #DD7711 #DD88BB #77DDFF #CC11AA #CCEE88
    #99AAFF #4455FF #AA5566
  game-3 cells (cell_bg), skin 1, the line colour 45 % over #26345C; skin 2, 40 % over #F3E9D6
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "Sprites"))

NAVY, NAVY_L, NAVY_D = "#1E2A4A", "#2E3F6E", "#141C33"
CREAM = "#FFF6E5"
TEAL, TEAL_D = "#2EC4B6", "#1E9488"
CORAL, CORAL_D = "#FF6B6B", "#D94A4F"
SUN, SUN_D = "#FFD166", "#E8A93A"
GRAPE, GRAPE_D = "#8E7DBE", "#6A5A9C"
LEAF, LEAF_D = "#06D6A0", "#04A57B"
SKY, SKY_D = "#4CC9F0", "#2B96C2"
ORANGE, ORANGE_D = "#FF9F43", "#E07A1F"
GREY, GREY_D = "#B9C1D0", "#8790A5"
WOOD, WOOD_D = "#C98A4B", "#9C6632"
WHITE = "#FFFFFF"
GEM_STOPS = ["#8EE8FF", "#4CC9F0", "#7B5CFF", "#5637D6"]

sprites = {}


def svg(name, w, h, body, defs=""):
    d = f"<defs>{defs}</defs>" if defs else ""
    sprites[name] = (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
        f'viewBox="0 0 {w} {h}">{d}{body}</svg>\n')


def f(v):
    return f"{v:.1f}".rstrip("0").rstrip(".")


def pts(points):
    return " ".join(f"{f(x)},{f(y)}" for x, y in points)


def rect(x, y, w, h, rx, fill, extra=""):
    return f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}" rx="{f(rx)}" fill="{fill}"{extra}/>'


def circle(cx, cy, r, fill, extra=""):
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="{fill}"{extra}/>'


def path(d, fill="none", stroke=None, sw=0, extra=""):
    s = f' stroke="{stroke}" stroke-width="{f(sw)}" stroke-linecap="round" stroke-linejoin="round"' if stroke else ""
    return f'<path d="{d}" fill="{fill}"{s}{extra}/>'


def poly(points, fill, extra=""):
    return f'<polygon points="{pts(points)}" fill="{fill}"{extra}/>'


def pc(v):
    # nanosvg reads bounding-box gradient coordinates reliably only as percentages
    return f"{f(v * 100)}%"


def stop(o, c, a):
    op = "" if a == 1 else f' stop-opacity="{a}"'
    return f'<stop offset="{o}" stop-color="{c}"{op}/>'


def lingrad(gid, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join(stop(o, c, a) for o, c, a in stops)
    return (f'<linearGradient id="{gid}" x1="{pc(x1)}" y1="{pc(y1)}" x2="{pc(x2)}" y2="{pc(y2)}">'
            f'{s}</linearGradient>')


def radgrad(gid, stops, cx=0.5, cy=0.5, r=0.5):
    s = "".join(stop(o, c, a) for o, c, a in stops)
    return f'<radialGradient id="{gid}" cx="{pc(cx)}" cy="{pc(cy)}" r="{pc(r)}">{s}</radialGradient>'


def star_points(cx, cy, ro, ri, n=5, rot=-90):
    out = []
    for i in range(n * 2):
        a = math.radians(rot + i * 180 / n)
        r = ro if i % 2 == 0 else ri
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def g(body, transform):
    return f'<g transform="{transform}">{body}</g>'


# ---------------------------------------------------------------- stroke lettering
# Glyphs on a 60 x 100 box, drawn as round-capped strokes so the art needs no font.
GLYPHS = {
    "0": "M30 5C11 5 5 25 5 50C5 75 11 95 30 95C49 95 55 75 55 50C55 25 49 5 30 5Z",
    "1": "M14 24L34 6L34 95",
    "2": "M8 28C8 13 19 5 30 5C44 5 53 14 53 27C53 45 36 60 7 95L55 95",
    "3": "M9 17C14 9 22 5 30 5C44 5 52 14 52 26C52 39 42 48 27 48C44 48 55 57 55 71C55 86 44 95 30 95C20 95 11 90 6 81",
    "4": "M42 95L42 5L5 68L57 68",
    "5": "M52 5L15 5L11 45C16 40 23 38 30 38C46 38 56 50 56 66C56 84 44 95 29 95C18 95 10 90 5 82",
    "6": "M50 11C45 7 38 5 32 5C15 5 6 25 6 55C6 80 15 95 31 95C46 95 56 84 56 68C56 52 46 42 32 42C20 42 10 50 6 60",
    "7": "M5 5L55 5L22 95",
    "8": "M30 48C16 48 9 40 9 27C9 14 18 5 30 5C42 5 51 14 51 27C51 40 44 48 30 48C14 48 5 58 5 71C5 86 16 95 30 95C44 95 55 86 55 71C55 58 46 48 30 48Z",
    "9": "M54 40C50 51 42 57 30 57C16 57 6 47 6 31C6 15 16 5 30 5C46 5 54 18 54 42C54 75 45 95 28 95C20 95 14 92 10 88",
    "+": "M30 26L30 74M6 50L54 50",
    "-": "M8 50L52 50",
    "P": "M8 95L8 5L32 5C46 5 54 14 54 28C54 42 46 51 32 51L8 51",
    "U": "M7 5L7 62C7 82 16 95 30 95C44 95 53 82 53 62L53 5",
    "Z": "M7 5L53 5L7 95L53 95",
    "L": "M9 5L9 95L51 95",
    "E": "M51 5L9 5L9 95L51 95M9 50L43 50",
    "T": "M5 5L55 5M30 5L30 95",
    "R": "M8 95L8 5L32 5C46 5 54 14 54 28C54 42 46 51 32 51L8 51M30 51L54 95",
    "I": "M30 5L30 95",
    "O": "M30 5C11 5 4 25 4 50C4 75 11 95 30 95C49 95 56 75 56 50C56 25 49 5 30 5Z",
    "K": "M9 5L9 95M52 5L9 58M24 42L54 95",
}
NARROW = {"I": 28, "1": 44}


def text_width(s, gap=18):
    return sum(NARROW.get(c, 60) + gap for c in s if c != " ") + 34 * s.count(" ") - gap


def lettering(s, x, y, size, fill, outline=None, weight=16, gap=18):
    """Strokes `s` with its top-left at (x, y); `size` is the glyph height in user units."""
    k = size / 100
    inner, outer = [], []
    cx = 0
    for c in s:
        if c == " ":
            cx += 34
            continue
        w = NARROW.get(c, 60)
        dx = cx - (60 - w) / 2
        t = f"translate({f(x + dx * k)} {f(y)}) scale({k:.4f})"
        if outline:
            outer.append(g(path(GLYPHS[c], stroke=outline, sw=weight + 14), t))
        inner.append(g(path(GLYPHS[c], stroke=fill, sw=weight), t))
        cx += w + gap
    return "".join(outer) + "".join(inner)


def number_glyphs(s, cx, cy, size, fill, outline=None, weight=16, gap=8):
    w = text_width(s, gap) * size / 100
    return lettering(s, cx - w / 2, cy - size / 2, size, fill, outline, weight, gap)


# ---------------------------------------------------------------- UI kit (9-sliceable, 96x96)
def slice_panel(name, face, lip, highlight=0.0):
    body = rect(0, 0, 96, 96, 20, lip) + rect(0, 0, 96, 88, 20, face)
    if highlight:
        body += rect(10, 7, 76, 9, 4.5, WHITE, f' fill-opacity="{highlight}"')
    svg(name, 96, 96, body)


slice_panel("panel", WHITE, "#DCE1EA")
slice_panel("button_white", WHITE, "#C9D0DC", 0.3)
slice_panel("panel_dark", NAVY_L, NAVY_D, 0.08)
slice_panel("panel_dark_2", GRAPE, GRAPE_D, 0.14)  # the daylight skin's dark panels
for nm, face, lip in [("green", LEAF, LEAF_D), ("blue", SKY, SKY_D), ("orange", ORANGE, ORANGE_D),
                      ("red", CORAL, CORAL_D), ("grey", GREY, GREY_D)]:
    slice_panel(f"button_{nm}", face, lip, 0.3)

svg("circle", 96, 96, circle(48, 48, 48, WHITE))
svg("square_white", 16, 16, rect(0, 0, 16, 16, 0, WHITE))
svg("mask_black", 16, 16, rect(0, 0, 16, 16, 0, "#000000"))
svg("progress_bar_bg", 96, 32, rect(0, 0, 96, 32, 16, NAVY_D) + rect(3, 3, 90, 26, 13, "#26355F"))
svg("progress_bar_fill", 96, 32,
    rect(0, 0, 96, 32, 16, "url(#pf)") + rect(10, 6, 76, 6, 3, WHITE, ' fill-opacity="0.45"'),
    lingrad("pf", [(0, "#FFE08A", 1), (1, SUN_D, 1)]))
svg("toast_bg", 96, 96, rect(0, 0, 96, 96, 24, NAVY_D, ' fill-opacity="0.88"'))


def ribbon(name, face, tail, fold):
    tail_l = poly([(0, 34), (78, 34), (78, 104), (0, 104), (24, 69)], tail)
    tail_r = poly([(480, 34), (402, 34), (402, 104), (480, 104), (456, 69)], tail)
    fold_l = poly([(48, 90), (78, 104), (78, 86)], fold)
    fold_r = poly([(432, 90), (402, 104), (402, 86)], fold)
    band = path("M48 22Q240 2 432 22L432 90Q240 70 48 90Z", face)
    shine = path("M64 30Q240 12 416 30L416 40Q240 22 64 40Z", WHITE, extra=' fill-opacity="0.22"')
    svg(name, 480, 112, tail_l + tail_r + fold_l + fold_r + band + shine)


ribbon("dialog_title_ribbon", CORAL, CORAL_D, "#A8353B")
ribbon("dialog_title_ribbon_2", GRAPE, GRAPE_D, "#4E4178")

# ---------------------------------------------------------------- white glyph icons (tinted by code)
W = WHITE
svg("close", 96, 96, path("M28 28L68 68M68 28L28 68", stroke=W, sw=14))
svg("back", 96, 96, path("M52 20L24 48L52 76M28 48L74 48", stroke=W, sw=13))
svg("arrow_up", 96, 96, path("M20 50L48 22L76 50M48 26L48 76", stroke=W, sw=13))
svg("plus", 96, 96, path("M48 22L48 74M22 48L74 48", stroke=W, sw=14))
svg("home", 96, 96, path("M48 16L84 46L74 46L74 80L58 80L58 60L38 60L38 80L22 80L22 46L12 46Z",
                         W, stroke=W, sw=6))
svg("check", 96, 96, path("M22 50L40 68L74 30", stroke=W, sw=14))
svg("play", 96, 96, path("M36 22L76 48L36 74Z", W, stroke=W, sw=10))
svg("pause", 96, 96, rect(26, 22, 16, 52, 6, W) + rect(54, 22, 16, 52, 6, W))


def restart():
    c, r = (48, 50), 27
    a0, a1 = math.radians(-50), math.radians(-50 + 285)
    p0 = (c[0] + r * math.cos(a0), c[1] + r * math.sin(a0))
    p1 = (c[0] + r * math.cos(a1), c[1] + r * math.sin(a1))
    arc = f"M{f(p0[0])} {f(p0[1])}A{r} {r} 0 1 1 {f(p1[0])} {f(p1[1])}"
    # arrow head at the end of the clockwise sweep, pointing on along it
    tx, ty = -math.sin(a1), math.cos(a1)
    nx, ny = math.cos(a1), math.sin(a1)
    tip = (p1[0] + tx * 17, p1[1] + ty * 17)
    b1 = (p1[0] + nx * 16 - tx * 2, p1[1] + ny * 16 - ty * 2)
    b2 = (p1[0] - nx * 16 - tx * 2, p1[1] - ny * 16 - ty * 2)
    head = path(f"M{f(tip[0])} {f(tip[1])}L{f(b1[0])} {f(b1[1])}L{f(b2[0])} {f(b2[1])}Z", W, stroke=W, sw=5)
    svg("restart", 96, 96, path(arc, stroke=W, sw=12) + head)


restart()


def gear_path(cx, cy, ro, ri, teeth, hole):
    p = []
    for i in range(teeth):
        base = i * 360 / teeth
        for da, r in [(-13, ri), (-8, ro), (8, ro), (13, ri)]:
            a = math.radians(base + da)
            p.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d = "M" + "L".join(f"{f(x)} {f(y)}" for x, y in p) + "Z"
    d += f"M{f(cx + hole)} {f(cy)}A{hole} {hole} 0 1 0 {f(cx - hole)} {f(cy)}A{hole} {hole} 0 1 0 {f(cx + hole)} {f(cy)}Z"
    return d


svg("settings", 96, 96, path(gear_path(48, 48, 40, 30, 8, 12), W, stroke=W, sw=4, extra=' fill-rule="evenodd"'))

SPEAKER = "M14 38L30 38L50 20L50 76L30 58L14 58Z"
svg("sound_on", 96, 96, path(SPEAKER, W, stroke=W, sw=6)
    + path("M62 36Q70 48 62 60M70 26Q86 48 70 70", stroke=W, sw=8))
svg("sound_off", 96, 96, path(SPEAKER, W, stroke=W, sw=6) + path("M62 36L84 60M84 36L62 60", stroke=W, sw=9))

NOTE = (path("M36 66L36 22L76 14L76 58", stroke=W, sw=8) + path("M36 22L76 14L76 26L36 34Z", W, stroke=W, sw=6)
        + g(f'<ellipse cx="0" cy="0" rx="12" ry="9" fill="{W}"/>', "translate(27 68) rotate(-20)")
        + g(f'<ellipse cx="0" cy="0" rx="12" ry="9" fill="{W}"/>', "translate(67 60) rotate(-20)"))
svg("music_on", 96, 96, NOTE)
svg("music_off", 96, 96, NOTE + path("M14 14L84 84", stroke=W, sw=9))

svg("language", 96, 96,
    circle(48, 48, 34, "none", f' stroke="{W}" stroke-width="7"')
    + f'<ellipse cx="48" cy="48" rx="14" ry="34" fill="none" stroke="{W}" stroke-width="6"/>'
    + path("M16 36L80 36M16 60L80 60M48 14L48 82", stroke=W, sw=6))
svg("share", 96, 96, path("M30 48L66 26M30 48L66 70", stroke=W, sw=8)
    + circle(28, 48, 13, W) + circle(68, 25, 13, W) + circle(68, 71, 13, W))
svg("logout", 96, 96, path("M44 18L22 18Q16 18 16 24L16 72Q16 78 22 78L44 78", stroke=W, sw=9)
    + path("M40 48L80 48M64 32L80 48L64 64", stroke=W, sw=10))

# ---------------------------------------------------------------- coloured icons
svg("ad_video", 96, 96,
    rect(8, 18, 80, 64, 14, SKY_D) + rect(8, 16, 80, 60, 14, SKY) + rect(16, 22, 64, 8, 4, W, ' fill-opacity="0.3"')
    + path("M40 32L62 46L40 60Z", W, stroke=W, sw=6) + rect(30, 82, 36, 6, 3, SKY_D))
svg("red_dot", 32, 32, circle(16, 16, 14, CORAL, f' stroke="{W}" stroke-width="3"') + circle(12, 11, 4, W, ' fill-opacity="0.5"'))
svg("lock", 96, 96,
    path("M30 44L30 32C30 20 38 12 48 12C58 12 66 20 66 32L66 44", stroke=GREY_D, sw=10)
    + rect(16, 40, 64, 48, 12, SUN_D) + rect(16, 40, 64, 42, 12, SUN) + rect(24, 46, 48, 6, 3, W, ' fill-opacity="0.35"')
    + circle(48, 60, 7, NAVY) + path("M48 62L48 72", stroke=NAVY, sw=7))

STAR = star_points(48, 51, 42, 19)
svg("star_full", 96, 96, poly(STAR, SUN, f' stroke="{SUN_D}" stroke-width="6" stroke-linejoin="round"')
    + poly(star_points(42, 40, 10, 4.5), W, ' fill-opacity="0.55"'))
svg("star_white", 96, 96, poly(STAR, WHITE, f' stroke="{WHITE}" stroke-width="6" stroke-linejoin="round"'))
svg("star_empty", 96, 96, poly(STAR, "#D8DEE8", f' stroke="{GREY_D}" stroke-width="6" stroke-linejoin="round"'))


def gem_shape(cx, cy, s):
    """A cut gem centred on (cx, cy), s = scale of the 96-unit design."""
    def P(x, y):
        return (cx + (x - 48) * s, cy + (y - 50) * s)
    L = [P(12, 38), P(30, 18), P(66, 18), P(84, 38), P(48, 84)]
    a, b, c = P(38, 38), P(58, 38), P(48, 84)
    parts = [
        poly([L[0], L[1], a], GEM_STOPS[0]),
        poly([L[1], L[2], b, a], "#C4F3FF"),
        poly([L[2], L[3], b], GEM_STOPS[1]),
        poly([L[0], a, c], GEM_STOPS[2]),
        poly([a, b, c], "#5FB8F5"),
        poly([b, L[3], c], GEM_STOPS[3]),
    ]
    sparkle = poly(star_points(*P(36, 27), 6 * s, 1.6 * s, 4, -90), W)
    return "".join(parts) + sparkle


svg("gem", 96, 96, gem_shape(48, 50, 1.0))
svg("gem_pack_small", 96, 96, gem_shape(30, 58, 0.5) + gem_shape(66, 60, 0.5) + gem_shape(48, 42, 0.62))
svg("gem_pack_medium", 96, 96,
    f'<ellipse cx="48" cy="80" rx="40" ry="10" fill="{GRAPE_D}"/>'
    + gem_shape(22, 66, 0.42) + gem_shape(74, 66, 0.42) + gem_shape(34, 54, 0.5) + gem_shape(62, 54, 0.5)
    + gem_shape(48, 66, 0.5) + gem_shape(48, 38, 0.6))
svg("gem_pack_large", 96, 96,
    rect(10, 44, 76, 42, 8, WOOD_D) + rect(10, 44, 76, 36, 8, WOOD)
    + gem_shape(28, 40, 0.42) + gem_shape(68, 40, 0.42) + gem_shape(38, 30, 0.5) + gem_shape(58, 30, 0.5)
    + gem_shape(48, 20, 0.5)
    + rect(6, 44, 84, 12, 5, SUN_D) + rect(6, 44, 84, 8, 4, SUN)
    + rect(42, 56, 12, 16, 3, SUN) + circle(48, 63, 2.6, WOOD_D)
    + rect(16, 60, 4, 20, 2, WOOD_D) + rect(76, 60, 4, 20, 2, WOOD_D))

HEART = ("M48 84C20 64 10 50 10 35C10 22 20 14 31 14C39 14 45 18 48 25"
         "C51 18 57 14 65 14C76 14 86 22 86 35C86 50 76 64 48 84Z")
svg("heart", 96, 96, g(path(HEART, CORAL_D), "translate(0 3)") + path(HEART, CORAL)
    + g('<ellipse cx="0" cy="0" rx="9" ry="6" fill="#FFFFFF" fill-opacity="0.55"/>', "translate(30 32) rotate(-35)"))

svg("coin", 96, 96, circle(48, 51, 40, SUN_D) + circle(48, 47, 40, SUN)
    + circle(48, 47, 30, "none", f' stroke="{SUN_D}" stroke-width="5"')
    + poly(star_points(48, 48, 17, 7.5), SUN_D) + path("M26 30Q34 20 46 18", stroke=W, sw=5, extra=' stroke-opacity="0.6"'))

svg("gift", 96, 96,
    path("M48 30C40 14 22 12 22 24C22 32 36 32 48 30C60 32 74 32 74 24C74 12 56 14 48 30Z", SUN_D, stroke=SUN_D, sw=4)
    + rect(14, 30, 68, 18, 6, CORAL) + rect(20, 46, 56, 40, 6, CORAL_D) + rect(20, 46, 56, 34, 6, CORAL)
    + rect(42, 30, 12, 56, 2, SUN) + rect(18, 34, 60, 5, 2.5, W, ' fill-opacity="0.3"'))

svg("calendar", 96, 96,
    rect(12, 18, 72, 68, 12, "#DCE1EA") + rect(12, 18, 72, 64, 12, WHITE) + path("M12 30Q12 18 24 18L72 18Q84 18 84 30L84 38L12 38Z", CORAL)
    + rect(28, 10, 8, 18, 4, NAVY_L) + rect(60, 10, 8, 18, 4, NAVY_L)
    + "".join(circle(28 + 13 * (i % 4), 50 + 13 * (i // 4), 3.6, GREY) for i in range(7))
    + circle(67, 63, 9, TEAL) + path("M62 63L66 67L72 59", stroke=W, sw=3.5))

svg("trophy", 96, 96,
    path("M26 24C10 24 10 48 30 50M70 24C86 24 86 48 66 50", stroke=SUN_D, sw=7)
    + path("M24 14L72 14L70 40C68 56 58 62 48 62C38 62 28 56 26 40Z", SUN)
    + path("M34 20L38 44", stroke=W, sw=5, extra=' stroke-opacity="0.55"')
    + rect(42, 60, 12, 12, 2, SUN_D) + rect(28, 70, 40, 16, 5, GRAPE_D) + rect(28, 70, 40, 12, 5, GRAPE)
    + poly(star_points(48, 33, 9, 4), W, ' fill-opacity="0.8"'))

svg("task_list", 96, 96,
    rect(16, 14, 64, 76, 10, GRAPE_D) + rect(16, 14, 64, 72, 10, GRAPE) + rect(24, 24, 48, 56, 6, WHITE)
    + rect(34, 8, 28, 14, 6, NAVY_L)
    + "".join(path(f"M30 {y}L35 {y + 5}L42 {y - 4}", stroke=TEAL, sw=4) + rect(48, y - 2, 18, 5, 2.5, GREY)
              for y in (38, 52, 66)))

svg("shop_bag", 96, 96,
    path("M34 36L34 26C34 17 40 12 48 12C56 12 62 17 62 26L62 36", stroke=TEAL_D, sw=7)
    + path("M18 32L78 32L84 84Q84 88 80 88L16 88Q12 88 12 84Z", TEAL_D) + path("M18 32L78 32L83 80L13 80Z", TEAL)
    + circle(34, 42, 4, TEAL_D) + circle(62, 42, 4, TEAL_D) + rect(20, 38, 6, 32, 3, W, ' fill-opacity="0.3"')
    + poly(star_points(48, 60, 11, 5), SUN))

svg("chat", 96, 96,
    path("M18 18L78 18Q86 18 86 26L86 60Q86 68 78 68L46 68L28 84L30 68L18 68Q10 68 10 60L10 26Q10 18 18 18Z",
         SKY_D, stroke=SKY_D, sw=4)
    + path("M18 16L78 16Q84 16 84 24L84 56Q84 62 78 62L18 62Q12 62 12 56L12 24Q12 16 18 16Z", SKY)
    + circle(30, 40, 6, W) + circle(48, 40, 6, W) + circle(66, 40, 6, W))

svg("megaphone", 96, 96,
    path("M24 60L34 84L46 80L38 58", CORAL_D, stroke=CORAL_D, sw=5)
    + path("M14 36L40 36L74 16L74 80L40 60L14 60Q8 60 8 54L8 42Q8 36 14 36Z", CORAL, stroke=CORAL, sw=5)
    + rect(70, 12, 12, 72, 6, CORAL_D) + rect(14, 40, 22, 6, 3, W, ' fill-opacity="0.35"')
    + path("M88 40L94 36M88 56L94 60", stroke=SUN, sw=5))

svg("trash", 96, 96,
    rect(14, 20, 68, 12, 6, GREY_D) + rect(36, 10, 24, 12, 5, GREY_D)
    + path("M20 34L76 34L70 86Q70 90 66 90L30 90Q26 90 26 86Z", GREY)
    + path("M38 44L40 80M58 44L56 80", stroke=GREY_D, sw=6) + rect(24, 36, 6, 30, 3, W, ' fill-opacity="0.35"'))

svg("skin_shirt", 96, 96,
    path("M34 14L14 26L6 46L22 52L26 44L26 86L70 86L70 44L74 52L90 46L82 26L62 14Q48 28 34 14Z",
         GRAPE, stroke=GRAPE, sw=5)
    + path("M34 14Q48 32 62 14", stroke=GRAPE_D, sw=6) + rect(26, 78, 44, 8, 3, GRAPE_D)
    + poly(star_points(48, 54, 11, 5), SUN))

svg("crown", 96, 96,
    path("M12 34L30 52L48 22L66 52L84 34L78 76L18 76Z", SUN, stroke=SUN, sw=6)
    + rect(16, 70, 64, 12, 5, SUN_D) + circle(48, 58, 6, CORAL) + circle(30, 64, 4, SKY) + circle(66, 64, 4, SKY)
    + circle(12, 32, 6, SUN) + circle(48, 18, 6, SUN) + circle(84, 32, 6, SUN))

svg("avatar_default", 96, 96, circle(48, 48, 46, SKY) + circle(48, 38, 17, CREAM)
    + path("M18 80C22 62 34 56 48 56C62 56 74 62 78 80Q64 92 48 92Q32 92 18 80Z", CREAM))

svg("wallet", 96, 96,
    rect(10, 22, 70, 18, 8, TEAL_D) + rect(10, 28, 76, 56, 12, TEAL_D) + rect(10, 28, 76, 50, 12, TEAL)
    + rect(58, 44, 32, 22, 8, TEAL_D) + circle(70, 55, 5, SUN) + rect(18, 34, 30, 5, 2.5, W, ' fill-opacity="0.35"'))

BULB_RAYS = "".join(
    path(f"M{f(48 + 38 * math.cos(math.radians(a)))} {f(42 + 38 * math.sin(math.radians(a)))}"
         f"L{f(48 + 46 * math.cos(math.radians(a)))} {f(42 + 46 * math.sin(math.radians(a)))}", stroke=SUN_D, sw=5)
    for a in (-150, -120, -90, -60, -30))
svg("hint_bulb", 96, 96, BULB_RAYS
    + path("M48 14C32 14 22 26 22 40C22 50 28 56 34 62L36 70L60 70L62 62C68 56 74 50 74 40C74 26 64 14 48 14Z", SUN)
    + path("M36 32Q40 24 48 23", stroke=W, sw=5, extra=' stroke-opacity="0.7"')
    + rect(36, 70, 24, 8, 3, GREY_D) + rect(38, 78, 20, 8, 4, GREY) + path("M42 56L48 46L54 56", stroke=SUN_D, sw=4))


def hand_pointer():
    # back of a right hand, index finger up on the left, the other fingers folded in steps
    shapes = [
        rect(24, 4, 20, 58, 10, "{c}"),
        rect(22, 42, 58, 46, 18, "{c}"),
        circle(53, 47, 10, "{c}"), circle(65, 52, 9.5, "{c}"), circle(75, 59, 8.5, "{c}"),
        g('<ellipse cx="0" cy="0" rx="8" ry="16" fill="{c}"/>', "translate(20 64) rotate(-30)"),
    ]
    outline = "".join(s.replace('fill="{c}"', f'fill="{NAVY}" stroke="{NAVY}" stroke-width="8"') for s in shapes)
    face = "".join(s.replace("{c}", WHITE) for s in shapes)
    detail = (path("M34 14L34 28", stroke="#DCE1EA", sw=4) + path("M46 52L50 58M58 58L62 63", stroke="#DCE1EA", sw=3)
              + rect(28, 78, 46, 10, 5, "#DCE1EA"))
    svg("hand_pointer", 96, 96, g(outline + face + detail, "rotate(-12 48 48) translate(4 0)"))


hand_pointer()

svg("hammer", 96, 96, g(
    rect(-6, -8, 12, 60, 5, WOOD_D) + rect(-6, -8, 9, 60, 4, WOOD)
    + rect(-28, -34, 56, 28, 7, GREY_D) + rect(-28, -34, 56, 22, 7, "#D8DEE8") + rect(-34, -30, 8, 20, 3, GREY_D)
    + rect(-22, -30, 40, 5, 2.5, W, ' fill-opacity="0.7"'), "translate(50 46) rotate(40)"))

svg("bomb", 96, 96,
    path("M58 30Q64 14 78 16", stroke=WOOD, sw=5)
    + poly(star_points(80, 15, 12, 5, 8), SUN) + circle(80, 15, 4, W)
    + g(rect(-9, -8, 18, 16, 4, GREY_D), "translate(58 34) rotate(40)")
    + circle(44, 58, 30, "#2A3150") + circle(44, 58, 30, "url(#bg)")
    + g('<ellipse cx="0" cy="0" rx="8" ry="5" fill="#FFFFFF" fill-opacity="0.6"/>', "translate(32 44) rotate(-40)"),
    radgrad("bg", [(0, "#4A5683", 1), (1, "#1A1F33", 1)], 0.35, 0.3, 0.75))

svg("prop_star", 96, 96,
    g(rect(-5, 0, 10, 56, 5, NAVY_L) + rect(-5, 40, 10, 16, 5, GRAPE), "translate(34 44) rotate(-40)")
    + poly(star_points(60, 34, 28, 12), SUN, f' stroke="{SUN_D}" stroke-width="5" stroke-linejoin="round"')
    + poly(star_points(20, 22, 8, 2.5, 4), SKY) + poly(star_points(84, 74, 7, 2, 4), CORAL)
    + poly(star_points(82, 14, 5, 1.5, 4), LEAF))

svg("shuffle", 96, 96,
    path("M12 30L30 30C48 30 48 66 66 66L78 66M12 66L30 66C48 66 48 30 66 30L78 30", stroke=SKY, sw=10)
    + path("M72 18L86 30L72 42Z", SKY, stroke=SKY, sw=5) + path("M72 54L86 66L72 78Z", SKY, stroke=SKY, sw=5))

svg("spinner", 96, 96, "".join(
    circle(48 + 34 * math.cos(math.radians(-90 + i * 45)), 48 + 34 * math.sin(math.radians(-90 + i * 45)),
           9 - i * 0.7, WHITE, f' fill-opacity="{1 - i * 0.11:.2f}"') for i in range(8)))

svg("level_node", 96, 96, circle(48, 52, 42, TEAL_D) + circle(48, 47, 42, TEAL)
    + circle(48, 47, 34, "none", ' stroke="#FFFFFF" stroke-opacity="0.35" stroke-width="4"')
    + path("M24 30Q34 16 50 14", stroke=W, sw=5, extra=' stroke-opacity="0.5"'))
svg("level_node_locked", 96, 96, circle(48, 52, 42, GREY_D) + circle(48, 47, 42, GREY)
    + circle(48, 47, 34, "none", ' stroke="#FFFFFF" stroke-opacity="0.35" stroke-width="4"'))
svg("level_node_current", 96, 96, circle(48, 52, 42, SUN_D) + circle(48, 47, 42, SUN)
    + circle(48, 47, 34, "none", ' stroke="#FFFFFF" stroke-opacity="0.45" stroke-width="4"')
    + path("M24 30Q34 16 50 14", stroke=W, sw=5, extra=' stroke-opacity="0.6"'))

svg("switch_on", 120, 64, rect(0, 0, 120, 64, 32, LEAF_D) + rect(0, 0, 120, 60, 30, LEAF)
    + circle(88, 30, 24, WHITE))
svg("switch_off", 120, 64, rect(0, 0, 120, 64, 32, GREY_D) + rect(0, 0, 120, 60, 30, GREY) + circle(32, 30, 24, WHITE))
svg("radio_on", 64, 64, circle(32, 32, 28, LEAF) + path("M19 33L28 42L45 23", stroke=W, sw=7))
svg("radio_off", 64, 64, circle(32, 32, 26, WHITE, f' stroke="{GREY}" stroke-width="5"'))

# ---------------------------------------------------------------- effects
svg("particle", 64, 64, circle(32, 32, 32, "url(#pg)"),
    radgrad("pg", [(0, WHITE, 1), (0.45, WHITE, 0.8), (1, WHITE, 0)]))
svg("sparkle", 64, 64, poly(star_points(32, 32, 30, 6, 4), WHITE) + circle(32, 32, 6, WHITE))


def rays():
    d = ""
    for i in range(12):
        a0, a1 = math.radians(i * 30 - 8), math.radians(i * 30 + 8)
        d += (f"M128 128L{f(128 + 128 * math.cos(a0))} {f(128 + 128 * math.sin(a0))}"
              f"L{f(128 + 128 * math.cos(a1))} {f(128 + 128 * math.sin(a1))}Z")
    svg("reward_rays", 256, 256, path(d, "url(#rg)") + circle(128, 128, 60, "url(#rc)"),
        radgrad("rg", [(0, SUN, 0.95), (0.6, SUN, 0.5), (1, SUN, 0)])
        + radgrad("rc", [(0, "#FFF3C4", 0.9), (1, SUN, 0)]))


rays()

# ---------------------------------------------------------------- game pieces (white, tinted by code)
svg("block_tile", 120, 120, rect(0, 0, 120, 120, 22, "#C9D0DC") + rect(0, 0, 120, 110, 22, WHITE))
FRAME = "#8A93A6"
svg("block_box_10", 120, 120, rect(9, 8, 102, 94, 16, "none", f' stroke="{FRAME}" stroke-width="6"'))
svg("block_box_15", 120, 120, rect(7, 6, 106, 98, 18, "none", f' stroke="{FRAME}" stroke-width="5"')
    + rect(17, 16, 86, 78, 11, "none", f' stroke="{FRAME}" stroke-width="3"'))
svg("block_box_20", 120, 120, rect(8, 7, 104, 96, 17, "none", f' stroke="{FRAME}" stroke-width="7"')
    + "".join(circle(x, y, 6, FRAME) for x, y in ((22, 21), (98, 21), (22, 89), (98, 89))))
svg("block_box_other", 120, 120, rect(7, 6, 106, 98, 18, "none", f' stroke="#6F788C" stroke-width="9"')
    + "".join(poly(star_points(x, y, 9, 4), "#6F788C") for x, y in ((22, 21), (98, 21), (22, 89), (98, 89)))
    + poly(star_points(60, 8, 9, 4), "#6F788C"))

# line-connect end point: a dark rim keeps the dot visible on light cells, the bright disc on dark ones
svg("line_dot", 100, 100, circle(50, 51, 40, "#6F788C") + circle(50, 49, 33, WHITE)
    + path("M32 38Q38 28 50 26", stroke=W, sw=5, extra=' stroke-opacity="0.55"'))
# line-connect bars: their corners round off within half the overlap of two bars (7.5 %), so a straight
# line stays full width across every joint
svg("line_segment", 115, 100, rect(0, 33, 115, 34, 8, WHITE))
svg("line_segment_v", 100, 115, rect(33, 0, 34, 115, 8, WHITE))
svg("cell_bg", 113, 113, rect(3, 3, 107, 107, 14, WHITE))
# the win dialog's tip highlight
svg("g3_ring", 128, 128, circle(64, 64, 56, "none", f' stroke="{WHITE}" stroke-width="10"')
    + circle(64, 64, 44, "none", f' stroke="{WHITE}" stroke-opacity="0.45" stroke-width="4"'))
# level-menu category card and level entry, tinted by the menu
svg("g3_card", 96, 96, rect(0, 0, 96, 96, 22, "#B9C1D0") + rect(0, 0, 96, 88, 22, WHITE)
    + rect(12, 8, 72, 8, 4, "#FFFFFF", ' fill-opacity="0.6"'))
svg("g3_level_node", 96, 96, circle(48, 52, 42, "#B9C1D0") + circle(48, 47, 42, WHITE)
    + circle(48, 47, 34, "none", ' stroke="#000000" stroke-opacity="0.12" stroke-width="4"'))

# ---------------------------------------------------------------- number pictures of the match board
for n in range(1, 21):
    svg(f"num_{n}", 100, 100, number_glyphs(str(n), 50, 50, 58 if n < 10 else 50, WHITE, NAVY, 15))
for n in (1, 2, 3):
    svg(f"num_plus_{n}", 100, 100, number_glyphs(f"+{n}", 50, 50, 52, SUN, NAVY, 15))

# ---------------------------------------------------------------- backgrounds
def floaters(items):
    out = ""
    for x, y, s, rot, col, op in items:
        out += g(rect(-s / 2, -s / 2, s, s, s * 0.22, col, f' fill-opacity="{op}"'), f"translate({x} {y}) rotate({rot})")
    return out


def home_background(name, stops, glow, op):
    """The home screen: a gradient with soft glows and tilted tiles; `op` scales the tiles' opacity."""
    svg(name, 720, 1280,
        rect(0, 0, 720, 1280, 0, "url(#hg)")
        + circle(620, 160, 260, glow, ' fill-opacity="0.04"') + circle(80, 1120, 320, glow, ' fill-opacity="0.04"')
        + floaters([(x, y, sz, rot, col, round(a * op, 2)) for x, y, sz, rot, col, a in [
            (90, 210, 70, 18, TEAL, 0.22), (640, 420, 54, -14, CORAL, 0.22), (120, 640, 44, 30, SUN, 0.2),
            (600, 860, 80, 12, GRAPE, 0.25), (170, 980, 58, -22, SKY, 0.2), (560, 1180, 46, 26, LEAF, 0.2),
            (380, 90, 36, 40, SUN, 0.18), (330, 1230, 40, -8, CORAL, 0.18)]]),
        lingrad("hg", stops))


def game_background(name, stops, glow, op):
    """Behind the game boards: quieter than the home screen."""
    svg(name, 720, 1280,
        rect(0, 0, 720, 1280, 0, "url(#gg)")
        + circle(360, 640, 420, glow, ' fill-opacity="0.03"')
        + floaters([(x, y, sz, rot, col, round(a * op, 2)) for x, y, sz, rot, col, a in [
            (70, 120, 60, 14, TEAL, 0.1), (660, 260, 48, -20, CORAL, 0.1), (60, 1180, 64, 24, SUN, 0.1),
            (650, 1120, 52, -10, GRAPE, 0.12)]]),
        lingrad("gg", stops))


# skin 1, night: navy; skin 2, daylight: warm cream with brighter tiles
home_background("bg_home", [(0, "#33467A", 1), (0.55, NAVY, 1), (1, "#2A2350", 1)], WHITE, 1)
home_background("bg_home_2", [(0, "#FFF6E5", 1), (0.55, "#FFE9D6", 1), (1, "#F9DCE6", 1)], SUN, 1.6)
game_background("bg_game", [(0, "#27365F", 1), (1, NAVY_D, 1)], WHITE, 1)
game_background("bg_game_2", [(0, "#FFF6E5", 1), (1, "#F5E2CC", 1)], SUN, 1.8)

# ---------------------------------------------------------------- splash logos (for a dark background)
def logo_studio():
    # a kite of four coloured panes with a tail of bows
    kite = (poly([(300, 30), (250, 120), (300, 120)], TEAL) + poly([(300, 30), (350, 120), (300, 120)], SKY)
            + poly([(250, 120), (300, 230), (300, 120)], CORAL) + poly([(350, 120), (300, 230), (300, 120)], SUN)
            + path("M300 30L300 230M250 120L350 120", stroke=NAVY, sw=4, extra=' stroke-opacity="0.25"'))
    tail = path("M300 230C292 248 318 256 311 272C306 283 294 286 286 290", stroke=CREAM, sw=4)
    bows = (poly([(297, 246), (286, 239), (286, 253)], CORAL) + poly([(303, 246), (314, 239), (314, 253)], CORAL)
            + poly([(306, 276), (295, 269), (295, 283)], SUN) + poly([(312, 276), (323, 269), (323, 283)], SUN))
    word = lettering("LITTLE KITE", 300 - text_width("LITTLE KITE") * 0.44 / 2, 366, 44, CREAM, None, 14)
    svg("logo_studio", 600, 420, g(kite + tail + bows, "translate(300 34) scale(1.2) translate(-300 -30)") + word)


logo_studio()


def logo_game():
    tiles = ""
    for x, y, rot, face, lip, mark in [
            (150, 140, -10, TEAL, TEAL_D, "num"), (320, 120, 4, CORAL, CORAL_D, "num2"), (490, 140, 12, SUN, SUN_D, "line")]:
        t = rect(-70, -66, 140, 140, 28, lip) + rect(-70, -70, 140, 132, 28, face) + rect(-54, -60, 108, 12, 6, W, ' fill-opacity="0.3"')
        if mark == "num":
            t += number_glyphs("2", 0, -4, 76, W, None, 18)
        elif mark == "num2":
            t += number_glyphs("4", 0, -4, 76, W, None, 18)
        else:
            t += path("M-36 26L-36 -30L30 -30", stroke=W, sw=16) + circle(-36, 26, 15, W) + circle(30, -30, 15, W)
        tiles += g(t, f"translate({x} {y}) rotate({rot})")
    w1 = text_width("PUZZLE") * 0.7
    w2 = text_width("TRIO") * 0.7
    word = (lettering("PUZZLE", 320 - w1 / 2, 250, 70, CREAM, NAVY_D, 18)
            + lettering("TRIO", 320 - w2 / 2, 340, 70, SUN, NAVY_D, 18))
    svg("logo_game", 640, 440, tiles + word)


logo_game()

# ---------------------------------------------------------------- game cards (600x360, art on the right)
CARD_BG = {"card_game1": ("#6F5FB0", GRAPE), "card_game2": (TEAL_D, "#3FD3C5"), "card_game3": (SKY_D, "#6AD4F5")}
G1_COLS = ["#8E7DBE", "#4CC9F0", "#2EC4B6", "#06D6A0", "#FFD166", "#FF9F43", "#FF6B6B"]


def card(name, art):
    dark, light = CARD_BG[name]
    body = (rect(0, 6, 600, 354, 40, "#000000", ' fill-opacity="0.25"') + rect(0, 0, 600, 350, 40, "url(#cg)")
            + circle(520, 40, 150, WHITE, ' fill-opacity="0.08"') + circle(40, 330, 110, WHITE, ' fill-opacity="0.06"')
            + art)
    svg(name, 600, 360, body, lingrad("cg", [(0, light, 1), (1, dark, 1)], 0, 0, 1, 1))


def card1():
    board = rect(280, 30, 290, 290, 24, NAVY, ' fill-opacity="0.55"')
    nums = [[3, 1, 4, 2, 5], [2, 2, 3, 1, 1], [4, 5, 1, 3, 2], [1, 3, 2, 4, 4], [5, 1, 2, 2, 3]]
    for r in range(5):
        for c in range(5):
            n = nums[r][c]
            x, y = 292 + c * 55, 42 + r * 55
            board += rect(x, y, 50, 50, 10, "#000000", ' fill-opacity="0.2"') + rect(x, y, 50, 47, 10, G1_COLS[n])
            board += number_glyphs(str(n), x + 25, y + 23, 26, W, None, 14)
    lives = ""
    for i, v in enumerate(["+1", "-1", "+2"]):
        x = 40 + i * 70
        lives += rect(x, 250, 60, 60, 12, G1_COLS[5 if v == "+2" else (3 if v == "+1" else 1)])
        lives += number_glyphs(v, x + 30, 280, 24, W, None, 14, 4)
    card("card_game1", board + lives)


def card2():
    board = rect(300, 20, 260, 310, 22, NAVY, ' fill-opacity="0.55"')
    cols = {2: "#4CC9F0", 4: "#2EC4B6", 8: "#06D6A0", 16: "#FFD166", 32: "#FF9F43", 64: "#FF6B6B"}
    grid = [[2, 4, 8, 16, 2], [4, 16, 32, 4, 8], [8, 2, 64, 8, 4], [0, 8, 16, 0, 2], [0, 0, 4, 0, 0]]
    for r, row in enumerate(grid):
        for c, n in enumerate(row):
            if not n:
                continue
            x, y = 310 + c * 49, 30 + r * 49
            board += rect(x, y, 45, 45, 9, cols[n]) + number_glyphs(str(n), x + 22.5, y + 22, 20 if n < 10 else 17, W, None, 13, 4)
    board += rect(408, 262, 45, 45, 9, cols[32]) + number_glyphs("32", 430.5, 284, 17, W, None, 13, 4)
    board += path("M418 254L430 240L442 254", stroke=W, sw=5)
    card("card_game2", board)


def card3():
    board = rect(290, 30, 280, 280, 22, NAVY, ' fill-opacity="0.55"')
    s = 54
    for r in range(5):
        for c in range(5):
            board += rect(297 + c * s, 37 + r * s, s - 4, s - 4, 9, WHITE, ' fill-opacity="0.1"')

    def cc(r, c):
        return 297 + c * s + (s - 4) / 2, 37 + r * s + (s - 4) / 2

    lines = [(CORAL, [(0, 0), (0, 3), (1, 3)]), (SUN, [(1, 0), (3, 0), (3, 2)]), (LEAF, [(4, 0), (4, 4), (2, 4)]),
             (GRAPE, [(0, 4), (1, 4)])]
    for col, pts_ in lines:
        d = "M" + "L".join(f"{f(cc(r, c)[0])} {f(cc(r, c)[1])}" for r, c in pts_)
        board += path(d, stroke=col, sw=18)
        for r, c in (pts_[0], pts_[-1]):
            x, y = cc(r, c)
            board += circle(x, y, 17, col)
    x, y = cc(2, 2)
    board += circle(x, y, 17, SKY) + circle(*cc(1, 1), 17, SKY)
    card("card_game3", board)


card1()
card2()
card3()

# ---------------------------------------------------------------- skin previews (240x320)
def skin_preview(name, bg, cell, cell_op, accents):
    body = rect(0, 0, 240, 320, 28, bg) + rect(16, 16, 208, 208, 18, "#000000", ' fill-opacity="0.12"')
    for r in range(3):
        for c in range(3):
            body += rect(26 + c * 64, 26 + r * 64, 60, 60, 12, cell, f' fill-opacity="{cell_op}"')
    body += path("M56 56L56 184L184 184", stroke=accents[0], sw=22) + circle(56, 56, 22, accents[0]) + circle(184, 184, 22, accents[0])
    body += path("M120 56L184 56L184 120", stroke=accents[1], sw=22) + circle(120, 56, 22, accents[1]) + circle(184, 120, 22, accents[1])
    body += rect(40, 246, 160, 48, 24, accents[2])
    svg(name, 240, 320, body)


skin_preview("skin_preview_1", NAVY, NAVY_L, 1, [CORAL, SKY, TEAL])
skin_preview("skin_preview_2", CREAM, "#F7C6C6", 0.7, [GRAPE, ORANGE, CORAL])

# ---------------------------------------------------------------- achievement tier medals (96x96)
def medal(name, face, edge, stars):
    body = (poly([(30, 52), (44, 52), (38, 92), (28, 84), (20, 88)], CORAL_D)
            + poly([(66, 52), (52, 52), (58, 92), (68, 84), (76, 88)], CORAL)
            + circle(48, 42, 34, edge) + circle(48, 40, 34, face) + circle(48, 40, 25, edge, ' fill-opacity="0.35"')
            + circle(48, 40, 22, face) + circle(40, 30, 7, WHITE, ' fill-opacity="0.4"'))
    offsets = {1: [0], 2: [-9, 9], 3: [-14, 0, 14]}[stars]
    for dx in offsets:
        body += poly(star_points(48 + dx, 41, 9 if stars > 1 else 13, 4 if stars > 1 else 5.5), WHITE)
    svg(name, 96, 96, body)


medal("medal_1", "#E3A06A", "#B0703F", 1)
medal("medal_2", "#D8DEE8", GREY_D, 2)
medal("medal_3", SUN, SUN_D, 3)
medal("medal_4", "#9FE3F5", "#5637D6", 3)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, text in sorted(sprites.items()):
        with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8") as fh:
            fh.write(text)
    print(f"{len(sprites)} sprites written to {OUT}")


if __name__ == "__main__":
    main()
