"""Menu art: 9-slice panels and buttons, icons and the SKYLEAP logo.

Sizes are reference pixels of the 1080 x 1920 canvas.  Glyph icons are white
with a soft drop so they sit on any button; object icons (coin, star, lock,
capsule machine) carry their own colours.
"""

import math
import os

from common import SPRITES, rel
from svg import Svg, circle_path, darken, lighten, num, round_rect_path, star_points

INK = "#2b2840"
CREAM = "#fff8ec"
CREAM_DARK = "#f1e4cc"
GOLD = "#ffd23f"
GOLD_DARK = "#f5a623"


def ui_entry(path, w, h, slices=None):
    e = {"kind": "ui", "file": rel(path), "size": [w, h], "pivot": [0.5, 0.5]}
    if slices:
        e["slice"] = dict(zip(("left", "top", "right", "bottom"), slices))
    return e


# ------------------------------------------------------------------ panels and buttons


def panel():
    s = Svg(200, 210)
    s.rect(3, 17, 194, 190, INK, rx=44, opacity=0.25)
    s.rect(3, 3, 194, 194, CREAM, rx=42, stroke=INK, stroke_width=6)
    s.rect(16, 16, 168, 168, "none", rx=30, stroke=CREAM_DARK, stroke_width=4)
    return s, (60, 60, 60, 72)


def panel_inner():
    s = Svg(120, 120)
    s.rect(2, 2, 116, 116, CREAM_DARK, rx=26)
    s.rect(2, 2, 116, 12, darken(CREAM_DARK, 0.06), rx=6, opacity=0.6)
    return s, (32, 32, 32, 32)


def button(face_top, face_bottom, lip):
    s = Svg(360, 140)
    s.rect(3, 17, 354, 120, lip, rx=46, stroke=INK, stroke_width=6)
    g = s.linear([(0, face_top), (1, face_bottom)])
    s.rect(3, 3, 354, 118, g, rx=46, stroke=INK, stroke_width=6)
    s.rect(26, 14, 308, 30, "#ffffff", rx=15, opacity=0.32)
    return s, (56, 36, 56, 52)


def round_button(face_top, face_bottom, lip):
    s = Svg(160, 160)
    # The lip sits 10 px lower than the face; both fit inside the picture, strokes included.
    s.circle(80, 85, 70, lip, stroke=INK, stroke_width=6)
    g = s.linear([(0, face_top), (1, face_bottom)])
    s.circle(80, 75, 70, g, stroke=INK, stroke_width=6)
    s.ellipse(80, 33, 42, 15, "#ffffff", opacity=0.32)
    return s, None


def progress_track():
    s = Svg(400, 48)
    s.rect(3, 3, 394, 42, "#4a4766", rx=21, stroke=INK, stroke_width=6)
    s.rect(12, 10, 376, 8, INK, rx=4, opacity=0.35)
    return s, (26, 0, 26, 0)


def progress_fill():
    s = Svg(400, 48)
    g = s.linear([(0, "#9ef01a"), (1, "#38b000")])
    s.rect(6, 6, 388, 36, g, rx=18)
    s.rect(18, 10, 364, 9, "#ffffff", rx=4.5, opacity=0.45)
    return s, (24, 0, 24, 0)


def tab(active):
    s = Svg(220, 100)
    if active:
        s.rect(3, 3, 214, 94, CREAM, rx=28, stroke=INK, stroke_width=6)
        s.rect(18, 12, 184, 16, "#ffffff", rx=8, opacity=0.6)
    else:
        s.rect(3, 3, 214, 94, "#d9cdb8", rx=28, stroke=INK, stroke_width=6, stroke_opacity=0.5)
    return s, (34, 34, 34, 34)


def badge():
    s = Svg(48, 48)
    s.circle(24, 24, 21, "#ff4d4d", stroke="#ffffff", stroke_width=5)
    s.rect(21, 12, 6, 16, "#ffffff", rx=3)
    s.circle(24, 34, 3.5, "#ffffff")
    return s, None


def countdown_ring():
    """A full ring for the revive offer's radial fill."""
    s = Svg(200, 200)
    s.circle(100, 100, 84, "none", stroke="#ffffff", stroke_width=22)
    return s, None


# ------------------------------------------------------------------ gacha


def gacha_tile():
    """A skin's card: a soft cream face whose lower edge reads as a lip."""
    s = Svg(200, 200)
    s.rect(4, 12, 192, 184, darken(CREAM_DARK, 0.12), rx=34)
    g = s.linear([(0, "#ffffff"), (1, CREAM_DARK)])
    s.rect(4, 4, 192, 182, g, rx=34, stroke=INK, stroke_width=5)
    return s, (48, 48, 48, 52)


def gacha_frame():
    """The highlight drawn over a card: a gold band with a bright inner line."""
    s = Svg(200, 200)
    s.rect(5, 5, 190, 190, "none", rx=36, stroke=GOLD_DARK, stroke_width=10)
    s.rect(9, 9, 182, 182, "none", rx=32, stroke=GOLD, stroke_width=6)
    s.rect(15, 15, 170, 170, "none", rx=27, stroke="#fff6c8", stroke_width=3)
    return s, (48, 48, 48, 48)


def gacha_glow():
    """Rays of light behind a highlighted card and the preview character."""
    s = Svg(256, 256)
    s.circle(128, 128, 126, s.radial([(0, "#fff3b0", 1), (0.55, GOLD, 0.55), (1, GOLD, 0)]))
    for i in range(12):
        a = math.radians(i * 30)
        b = math.radians(i * 30 + 12)
        x1, y1 = 128 + 124 * math.cos(a), 128 + 124 * math.sin(a)
        x2, y2 = 128 + 124 * math.cos(b), 128 + 124 * math.sin(b)
        s.path(f"M128 128L{num(x1)} {num(y1)}L{num(x2)} {num(y2)}Z", "#ffffff", opacity=0.35)
    s.circle(128, 128, 60, "#ffffff", opacity=0.35)
    return s, None


# ------------------------------------------------------------------ glyph icons


def glyph(draw):
    """A white glyph over a soft drop, on a 128 px square."""

    def make():
        s = Svg(128, 128)
        s.group(transform="translate(0 5)", opacity=0.2)
        draw(s, "#000000")
        s.end()
        draw(s, "#ffffff")
        return s, None

    return make


def gear(s, c):
    pts = []
    for i in range(32):
        a = math.radians(i * 360 / 32 - 90 + 360 / 64)
        r = 54 if (i // 2) % 2 == 0 else 40
        pts.append((64 + r * math.cos(a), 64 + r * math.sin(a)))
    d = "M" + "L".join(f"{num(x)} {num(y)}" for x, y in pts) + "z" + circle_path(64, 64, 17)
    s.path(d, c, fill_rule="evenodd", stroke=c, stroke_width=6, stroke_linejoin="round")


def speaker(s, c):
    s.poly([(18, 50), (38, 50), (62, 28), (62, 100), (38, 78), (18, 78)], c, stroke=c, stroke_width=10, stroke_linejoin="round")


def sound_on(s, c):
    speaker(s, c)
    s.stroke("M78 48q10 16 0 32M92 36q20 28 0 56", c, 10)


def sound_off(s, c):
    speaker(s, c)
    s.stroke("M80 48l28 32M108 48l-28 32", c, 11)


def levels(s, c):
    d = "".join(round_rect_path(14 + i * 36, 14 + j * 36, 28, 28, 7) for i in range(3) for j in range(3))
    s.path(d, c)


def account(s, c):
    s.circle(64, 42, 24, c)
    s.path("M18 114q0 -44 46 -44q46 0 46 44z", c)


def dropdown(s, c):
    s.stroke("M30 46L64 80L98 46", c, 20)


def close(s, c):
    s.stroke("M34 34L94 94M94 34L34 94", c, 22)


def play(s, c):
    s.poly([(42, 24), (104, 64), (42, 104)], c, stroke=c, stroke_width=14, stroke_linejoin="round")


def back(s, c):
    s.stroke("M70 26L32 64L70 102M38 64H102", c, 20)


def video(s, c):
    d = round_rect_path(10, 30, 84, 68, 16) + "M40 48L68 64L40 80z"
    s.path(d, c, fill_rule="evenodd")
    s.poly([(98, 56), (118, 42), (118, 86), (98, 72)], c, stroke=c, stroke_width=6, stroke_linejoin="round")


def restart(s, c):
    s.stroke("M100 68A36 36 0 1 1 84 36", c, 18, cap="round")
    s.poly([(72, 14), (108, 28), (80, 54)], c, stroke=c, stroke_width=6, stroke_linejoin="round")


def home(s, c):
    d = "M64 14L118 62H102V112H26V62H10z" + round_rect_path(52, 74, 24, 38, 6)
    s.path(d, c, fill_rule="evenodd", stroke=c, stroke_width=4, stroke_linejoin="round")


def language(s, c):
    s.stroke("M64 14A50 50 0 1 1 63.9 14zM64 14A22 50 0 0 1 64 114A22 50 0 0 1 64 14M14 64H114M22 38H106M22 90H106", c, 9)


def check(s, c):
    s.stroke("M28 66l24 24l48 -52", c, 22)


# ------------------------------------------------------------------ coloured icons


def coin():
    s = Svg(128, 128)
    s.circle(64, 68, 56, GOLD_DARK, stroke=INK, stroke_width=6)
    s.circle(64, 62, 54, GOLD, stroke=INK, stroke_width=6)
    s.circle(64, 62, 38, "none", stroke=GOLD_DARK, stroke_width=6)
    s.poly(star_points(64, 64, 24, 10), GOLD_DARK, stroke=GOLD_DARK, stroke_width=4, stroke_linejoin="round")
    s.path("M30 50A36 36 0 0 1 58 24", "none", stroke="#ffffff", stroke_width=7, stroke_linecap="round", opacity=0.7)
    return s, None


def star_icon():
    s = Svg(128, 128)
    s.poly(star_points(64, 70, 58, 26), GOLD_DARK, stroke=INK, stroke_width=6, stroke_linejoin="round")
    s.poly(star_points(64, 66, 58, 26), GOLD, stroke=INK, stroke_width=6, stroke_linejoin="round")
    s.poly(star_points(56, 56, 16, 7), "#ffffff", opacity=0.55)
    return s, None


def lock():
    s = Svg(128, 128)
    s.path("M36 62V44a28 28 0 0 1 56 0V62", "none", stroke=INK, stroke_width=22)
    s.path("M36 62V44a28 28 0 0 1 56 0V62", "none", stroke="#c9ced6", stroke_width=10)
    s.rect(18, 56, 92, 64, GOLD, rx=16, stroke=INK, stroke_width=6)
    s.rect(28, 64, 72, 10, "#ffffff", rx=5, opacity=0.45)
    s.path("M64 80a9 9 0 0 1 5 16.4V106h-10V96.4A9 9 0 0 1 64 80z", INK)
    return s, None


def gacha():
    s = Svg(128, 128)
    s.circle(64, 50, 42, "#dff6ff", stroke=INK, stroke_width=6)
    for cx, cy, col in ((44, 62, "#ff5a5f"), (64, 70, "#3a86ff"), (84, 62, GOLD), (54, 44, "#7bd389"), (76, 42, "#a78bfa")):
        s.circle(cx, cy, 11, col, stroke=INK, stroke_width=3)
        s.path(f"M{cx - 11} {cy}h22", "none", stroke="#ffffff", stroke_width=3)
    s.path("M36 26A40 40 0 0 1 60 12", "none", stroke="#ffffff", stroke_width=6, stroke_linecap="round", opacity=0.8)
    s.rect(24, 78, 80, 44, "#ff5a5f", rx=12, stroke=INK, stroke_width=6)
    s.rect(34, 86, 22, 8, INK, rx=4)
    s.circle(82, 100, 12, "#ffffff", stroke=INK, stroke_width=4)
    s.rect(76, 97, 12, 6, INK, rx=3)
    s.rect(40, 104, 20, 12, darken("#ff5a5f", 0.3), rx=3)
    s.rect(52, 4, 24, 10, "#ff5a5f", rx=5, stroke=INK, stroke_width=4)
    return s, None


# ------------------------------------------------------------------ logo

# Centre lines of the letters in a 60 x 100 box each.
LETTERS = {
    "S": "M52 18C42 2 8 6 10 28C12 48 50 46 52 68C54 90 16 98 6 80",
    "K": "M12 6V94M52 6L14 56M28 42L54 94",
    "Y": "M6 6L30 48L54 6M30 48V94",
    "L": "M14 6V94H52",
    "E": "M50 6H14V94H50M14 50H44",
    "A": "M6 94L30 6L54 94M15 64H45",
    "P": "M14 94V6H32C60 6 60 52 32 52H14",
}


def logo():
    W, H = 1000, 380
    s = Svg(W, H)
    word = "SKYLEAP"
    colours = ["#5ad1ff"] * 3 + ["#ffd23f"] * 4
    xs = []
    x = 40
    for i, ch in enumerate(word):
        xs.append(x)
        x += 130 if ch not in "L" else 118
    k = 1.55

    def letter(i, ch):
        y = 120 + (12 if i % 2 else 0)
        rot = -5 if i % 2 == 0 else 4
        return f"translate({num(xs[i])} {num(y)}) rotate({rot} 30 50) scale({k})"

    # jump arc over the word, dotted, ending in a star
    s.path("M70 120Q480 -70 900 96", "none", stroke="#ffffff", stroke_width=12, stroke_linecap="round", stroke_dasharray="1 34")
    for i, ch in enumerate(word):
        s.group(transform=letter(i, ch))
        s.group(transform="translate(0 6)")
        s.stroke(LETTERS[ch], INK, 36)
        s.end()
        s.stroke(LETTERS[ch], INK, 36)
        s.stroke(LETTERS[ch], colours[i], 22)
        s.group(transform="translate(-2 -2.5)")
        s.stroke(LETTERS[ch], "#ffffff", 6, opacity=0.6)
        s.end()
        s.end()
    s.poly(star_points(915, 96, 40, 17, rot=-80), GOLD, stroke=INK, stroke_width=6, stroke_linejoin="round")
    s.poly(star_points(908, 88, 12, 5), "#ffffff", opacity=0.6)
    return s, None


ITEMS = {
    "panel": panel,
    "panel_inner": panel_inner,
    "button_primary": lambda: button("#6ee06a", "#3fb845", "#2e8b3d"),
    "button_secondary": lambda: button("#5fb4ff", "#2f80ed", "#1f5fbf"),
    "button_round": lambda: round_button("#ffd23f", "#ffb703", "#d98e00"),
    "progress_track": progress_track,
    "progress_fill": progress_fill,
    "tab_active": lambda: tab(True),
    "tab_inactive": lambda: tab(False),
    "badge": badge,
    "countdown_ring": countdown_ring,
    "icon_coin": coin,
    "icon_settings": glyph(gear),
    "icon_sound_on": glyph(sound_on),
    "icon_sound_off": glyph(sound_off),
    "icon_levels": glyph(levels),
    "icon_gacha": gacha,
    "gacha_tile": gacha_tile,
    "gacha_frame": gacha_frame,
    "gacha_glow": gacha_glow,
    "icon_account": glyph(account),
    "icon_close": glyph(close),
    "icon_dropdown": glyph(dropdown),
    "icon_play": glyph(play),
    "icon_video": glyph(video),
    "icon_star": star_icon,
    "icon_lock": lock,
    "icon_back": glyph(back),
    "icon_restart": glyph(restart),
    "icon_home": glyph(home),
    "icon_check": glyph(check),
    "icon_language": glyph(language),
    "logo": logo,
}


def build(manifest):
    for name, make in ITEMS.items():
        s, slices = make()
        path = os.path.join(SPRITES, "ui", f"{name}.svg")
        s.save(path)
        manifest[f"ui/{name}"] = ui_entry(path, s.width, s.height, slices)
