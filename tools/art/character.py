"""The player's character: six body parts for each of twelve skins, plus menu portraits.

Every skin is drawn in one shared "character space": 100 units per world unit,
x to the right, y down, the standing character inside the box (0, 0)-(80, 120)
with its feet on y = 120.  Each part file shows a fixed window of that space
(PART_BOX), so all skins share the same part sizes, pivots and offsets and one
set of animations fits them all.
"""

import os

from common import SPRITES, r4, rel
from svg import Svg, darken, lighten, num, rect_path, star_points

INK = "#2b2840"
LINE = 2.2
SCALE = 2  # part pictures are written at 200 px per world unit

# Part windows in character space: x, y, width, height, pivot x, pivot y, draw order.
PART_BOX = {
    "ArmBack": (15, 56, 22, 44, 25, 64, 0),
    "LegBack": (22, 84, 30, 40, 33, 92, 1),
    "LegFront": (36, 84, 30, 40, 47, 92, 2),
    "Body": (8, 50, 64, 54, 40, 92, 3),
    "Head": (0, -38, 80, 114, 40, 58, 4),
    "ArmFront": (45, 56, 22, 44, 55, 64, 5),
}
ORIGIN = (40, 60)  # the character's origin: centre of its 0.8 x 1.2 standing box

SKINS = [
    "Classic",
    "Ninja",
    "Astronaut",
    "Chef",
    "Pirate",
    "Robot",
    "Samurai",
    "Diver",
    "Firefighter",
    "Wizard",
    "Penguin",
    "Cowboy",
]

SKIN_TONE = "#f7c59f"

# Suggested key poses for the animation triggers: per part a rotation about its
# pivot (degrees, counter-clockwise in world space) and a move (world units, y up).
POSES = {
    "Idle": {},
    "PrepareJump": {
        "Body": {"rotation": 0, "move": [0, -0.08]},
        "Head": {"rotation": -4, "move": [0, -0.1]},
        "ArmBack": {"rotation": -25, "move": [0, -0.08]},
        "ArmFront": {"rotation": -25, "move": [0, -0.08]},
        "LegBack": {"rotation": -22, "move": [0, 0]},
        "LegFront": {"rotation": 22, "move": [0, 0]},
    },
    "Jump": {
        "Head": {"rotation": 6, "move": [0, 0]},
        "ArmBack": {"rotation": -150, "move": [0, 0]},
        "ArmFront": {"rotation": 150, "move": [0, 0]},
        "LegBack": {"rotation": -30, "move": [0, 0.06]},
        "LegFront": {"rotation": 35, "move": [0, 0.06]},
    },
    "Land": {
        "Body": {"rotation": 0, "move": [0, -0.05]},
        "Head": {"rotation": 0, "move": [0, -0.07]},
        "ArmBack": {"rotation": -60, "move": [0, -0.05]},
        "ArmFront": {"rotation": 60, "move": [0, -0.05]},
    },
    "Dead": {
        "Head": {"rotation": -12, "move": [0, 0]},
        "ArmBack": {"rotation": -120, "move": [0, 0]},
        "ArmFront": {"rotation": 120, "move": [0, 0]},
        "LegBack": {"rotation": -15, "move": [0, 0]},
        "LegFront": {"rotation": 15, "move": [0, 0]},
    },
}


# ------------------------------------------------------------------ drawing helpers


class Pen:
    """Collects the elements of one part, outlined in ink."""

    def __init__(self, svg):
        self.s = svg

    def shape(self, kind, *args, fill, line=True, **kw):
        if line:
            kw.setdefault("stroke", INK)
            kw.setdefault("stroke_width", LINE)
            kw.setdefault("stroke_linejoin", "round")
        getattr(self.s, kind)(*args, fill, **kw)

    def path(self, d, fill, **kw):
        self.shape("path", d, fill=fill, **kw)

    def rect(self, x, y, w, h, fill, rx=None, **kw):
        self.shape("rect", x, y, w, h, fill=fill, rx=rx, **kw)

    def circle(self, cx, cy, r, fill, **kw):
        self.shape("circle", cx, cy, r, fill=fill, **kw)

    def ellipse(self, cx, cy, rx, ry, fill, **kw):
        self.shape("ellipse", cx, cy, rx, ry, fill=fill, **kw)

    def poly(self, points, fill, **kw):
        self.shape("poly", points, fill=fill, **kw)

    def line(self, d, colour=INK, width=LINE, **kw):
        self.s.stroke(d, colour, width, **kw)


def torso_path(top=56, bottom=96, top_half=14, bottom_half=17, cx=40):
    return (
        f"M{num(cx - top_half + 5)} {top}H{num(cx + top_half - 5)}Q{num(cx + top_half)} {top} {num(cx + top_half + 0.6)} {top + 5}"
        f"L{num(cx + bottom_half)} {bottom - 5}Q{num(cx + bottom_half)} {bottom} {num(cx + bottom_half - 5)} {bottom}"
        f"H{num(cx - bottom_half + 5)}Q{num(cx - bottom_half)} {bottom} {num(cx - bottom_half)} {bottom - 5}"
        f"L{num(cx - top_half - 0.6)} {top + 5}Q{num(cx - top_half)} {top} {num(cx - top_half + 5)} {top}z"
    )


def eyes(p, y=32, xs=(47, 60), look=1.2, white=False):
    for x in xs:
        if white:
            p.ellipse(x, y, 4, 5, "#ffffff", line=False)
        else:
            p.ellipse(x + look, y, 3.3, 4.3, INK, line=False)
            p.circle(x + look + 1.1, y - 1.6, 1.3, "#ffffff", line=False)


def cheeks(p, y=41):
    p.ellipse(41, y, 4.2, 2.6, "#ff8fa3", line=False, opacity=0.55)
    p.ellipse(66, y - 1, 3.2, 2.4, "#ff8fa3", line=False, opacity=0.55)


def smile(p, x=54, y=44):
    p.line(f"M{x - 4} {y}q4 4 8 0", INK, 2)


def face(p, tone=SKIN_TONE, ear=True):
    p.circle(40, 32, 27, tone)
    if ear:
        p.circle(17, 35, 5.5, tone)
        p.path("M16 33q2 2 0 4", "none", stroke=darken(tone, 0.25), stroke_width=1.6)


def happy_face(p, tone=SKIN_TONE):
    face(p, tone)
    eyes(p)
    cheeks(p)
    smile(p)


def sleeve(p, sx, colour, cuff=None, length=28, width=13):
    p.rect(sx - width / 2, 58, width, length, colour, rx=width / 2)
    if cuff:
        p.rect(sx - width / 2, 58 + length - 7, width, 7, cuff, rx=3)


def hand(p, sx, colour=SKIN_TONE, y=89):
    p.circle(sx, y, 6, colour)


def arm(p, sx, colour, hand_colour=SKIN_TONE, cuff=None, short=False):
    if short:
        p.rect(sx - 5.5, 66, 11, 22, hand_colour, rx=5.5)
        p.rect(sx - 6.5, 58, 13, 14, colour, rx=6)
        hand(p, sx, hand_colour)
    else:
        sleeve(p, sx, colour, cuff)
        hand(p, sx, hand_colour)


def leg(p, hx, trousers, shoe, sole="#ffffff", boot=False):
    if trousers:
        p.rect(hx - 6, 86, 12, 28, trousers, rx=4)
    top = 104 if boot else 111
    p.path(
        f"M{hx - 7} 120V{top + 4}q0 -4 4 -4h6q2 0 3 3l1 {num(113 - top - 3)}q8 1 9 6v3z",
        shoe,
    )
    if sole:
        p.rect(hx - 7, 118, 23, 3, sole, rx=1.5)


# ------------------------------------------------------------------ skins


class Classic:
    shirt, jeans, cap = "#3a86ff", "#2b4c7e", "#e63946"

    def head(self, p):
        p.path("M14 34q-2 -12 6 -20l4 22z", "#6b3e26")
        happy_face(p)
        p.path("M13 29A27 27 0 0 1 67 29z", self.cap)
        p.path("M60 25h17q5 0 3 5h-22z", darken(self.cap, 0.15))
        p.circle(40, 4, 3, lighten(self.cap, 0.3))
        p.path("M13 29h12q-4 6 -10 8z", "#6b3e26")

    def body(self, p):
        p.path(torso_path(), self.shirt)
        p.rect(24, 70, 32, 6, "#ffffff", line=False)
        p.rect(22, 88, 36, 8, self.jeans, rx=3)
        p.path("M34 57q6 6 12 0", "none", stroke=INK, stroke_width=1.6)

    def arm(self, p, sx, front):
        arm(p, sx, self.shirt, short=True)

    def leg(self, p, hx, front):
        leg(p, hx, self.jeans, self.cap)


class Ninja:
    suit, band = "#2f3142", "#e63946"

    def head(self, p):
        p.path("M15 19L1 10l3 10 -3 8z", self.band)
        face(p, self.suit, ear=False)
        p.rect(28, 23, 40, 17, SKIN_TONE, rx=8.5)
        eyes(p, 31.5)
        p.line("M43 25l8 2M57 27l8 -2", INK, 2)
        p.path("M13.5 20A27 27 0 0 1 66.5 20V24H13.5z", self.band)

    def body(self, p):
        p.path(torso_path(), self.suit)
        p.path("M31 57l9 12 9 -12", "none", stroke=lighten(self.suit, 0.35), stroke_width=3)
        p.rect(22, 82, 36, 7, self.band, rx=2)
        p.path("M26 89l-4 8 5 -1z", self.band, line=False)

    def arm(self, p, sx, front):
        sleeve(p, sx, self.suit, cuff="#8c8fa3")
        hand(p, sx, "#474a5e")

    def leg(self, p, hx, front):
        p.rect(hx - 6, 86, 12, 28, self.suit, rx=4)
        p.rect(hx - 6, 104, 12, 5, "#8c8fa3", rx=2)
        leg(p, hx, None, "#474a5e", sole=None)


class Astronaut:
    suit, trim = "#f1f3f8", "#b7c0d2"

    def head(self, p):
        p.circle(40, 31, 30, self.suit)
        p.circle(13, 35, 6, self.trim)
        p.path("M27 15h30q12 0 12 14v4q0 16 -14 16h-26q-12 0 -12 -15v-5q0 -14 10 -14z", "#23407a")
        p.path("M30 18h22q-14 3 -24 14z", "#6fa8ff", line=False, opacity=0.7)
        eyes(p, 34, (46, 59), look=0, white=True)
        p.circle(47, 35, 2, INK, line=False)
        p.circle(60, 35, 2, INK, line=False)
        p.rect(30, 1, 20, 4, self.trim, rx=2)

    def body(self, p):
        p.rect(12, 60, 14, 30, self.trim, rx=4)
        p.path(torso_path(), self.suit)
        p.rect(33, 64, 16, 13, self.trim, rx=3)
        p.circle(37, 70, 2.2, "#e63946", line=False)
        p.circle(43, 70, 2.2, "#3a86ff", line=False)
        p.rect(46, 66, 2, 8, "#ffb703", line=False)
        p.rect(22, 86, 36, 6, self.trim, rx=3)

    def arm(self, p, sx, front):
        sleeve(p, sx, self.suit, cuff=self.trim)
        hand(p, sx, "#9aa4b8")

    def leg(self, p, hx, front):
        leg(p, hx, self.suit, "#9aa4b8", sole=None, boot=True)


class Chef:
    coat = "#fbfbfd"

    def head(self, p):
        happy_face(p)
        p.path("M46 41q4 -3 8 0q4 -3 8 0q-8 5 -16 0z", "#7a4a2a")
        p.circle(26, -2, 11, self.coat)
        p.circle(54, -2, 11, self.coat)
        p.circle(40, -10, 14, self.coat)
        p.rect(17, 0, 46, 18, self.coat, rx=3)
        p.line("M31 4v10M40 4v10M49 4v10", "#d5d8e2", 1.6)

    def body(self, p):
        p.path(torso_path(), self.coat)
        for y in (66, 76, 86):
            p.circle(35, y, 2, "#c9ccd8", line=False)
            p.circle(46, y, 2, "#c9ccd8", line=False)
        p.path("M31 56h18l-9 10z", "#e63946")

    def arm(self, p, sx, front):
        sleeve(p, sx, self.coat, cuff="#e5e7ee")
        hand(p, sx)

    def leg(self, p, hx, front):
        p.rect(hx - 6, 86, 12, 28, "#3b3b48", rx=4)
        p.path(f"M{hx - 6} 86V114", "none", stroke="#ffffff", stroke_width=4, stroke_dasharray="3 3", opacity=0.6)
        leg(p, hx, None, "#22222c", sole=None)


class Pirate:
    tone, hat, shirt, stripe, vest = "#e8b48a", "#2a2633", "#ffffff", "#e63946", "#7a4a2a"

    def head(self, p):
        face(p, self.tone)
        eyes(p, xs=(47,))
        cheeks(p)
        p.path("M46 43q6 4 10 0", "none", stroke=INK, stroke_width=2, stroke_linecap="round")
        p.line("M22 20L68 34", INK, 2.4)
        p.ellipse(60, 32, 6.5, 6, INK, line=False)
        p.path("M24 46q16 16 36 6q-4 8 -18 9q-12 -1 -18 -15z", "#3a2a22")
        p.path("M4 19q36 -16 72 0q-6 -26 -36 -26q-30 0 -36 26z", self.hat)
        p.path("M8 15q32 -12 64 0", "none", stroke="#f2b632", stroke_width=2.5)
        p.circle(40, 2, 4, "#ffffff", line=False)
        p.line("M35 8l10 -8M35 0l10 8", "#ffffff", 2)

    def body(self, p):
        p.path(torso_path(), self.shirt)
        p.path("M24 63H56M23.5 71H57M23 79H57", "none", stroke=self.stripe, stroke_width=4)
        p.path("M26 56h6l-2 40h-8l1 -36q1 -4 3 -4z", self.vest)
        p.path("M54 56h-6l2 40h8l-1 -36q-1 -4 -3 -4z", self.vest)
        p.rect(22, 84, 36, 6, "#3a2a22", rx=2)
        p.rect(37, 83, 8, 8, "#f2b632", rx=1.5)

    def arm(self, p, sx, front):
        sleeve(p, sx, self.shirt)
        p.path(f"M{sx - 6.5} 66h13M{sx - 6.5} 74h13", "none", stroke=self.stripe, stroke_width=3.5)
        hand(p, sx, self.tone)

    def leg(self, p, hx, front):
        leg(p, hx, "#5a3a2a", "#22202a", sole=None, boot=True)


class Robot:
    metal, dark, glow = "#b8c4d0", "#7c8a9c", "#45e3ff"

    def head(self, p):
        p.line("M40 8V-6", INK, 2.4)
        p.circle(40, -8, 4.5, "#ff4d4d")
        p.rect(8, 26, 8, 16, self.dark, rx=3)
        p.rect(64, 26, 8, 16, self.dark, rx=3)
        p.rect(13, 6, 54, 52, self.metal, rx=13)
        p.rect(20, 15, 42, 32, "#1b2a3a", rx=9)
        p.rect(42, 24, 6, 10, self.glow, rx=3, line=False)
        p.rect(54, 24, 6, 10, self.glow, rx=3, line=False)
        p.path("M44 40h14", "none", stroke=self.glow, stroke_width=2.4, stroke_linecap="round")
        p.circle(22, 52, 2, self.dark, line=False)
        p.circle(58, 52, 2, self.dark, line=False)

    def body(self, p):
        p.rect(23, 56, 34, 38, self.metal, rx=7)
        p.rect(30, 63, 20, 16, "#1b2a3a", rx=4)
        p.circle(40, 71, 4.5, self.glow, line=False)
        p.rect(26, 84, 28, 4, self.dark, rx=2, line=False)
        for x in (27, 53):
            p.circle(x, 60, 1.6, self.dark, line=False)

    def arm(self, p, sx, front):
        p.rect(sx - 5, 58, 10, 28, self.metal, rx=5)
        p.rect(sx - 6, 68, 12, 4, self.dark, rx=2)
        p.rect(sx - 6, 77, 12, 4, self.dark, rx=2)
        p.path(f"M{sx - 6} 86h12v5q0 5 -6 5q-6 0 -6 -5z", self.dark)

    def leg(self, p, hx, front):
        p.rect(hx - 5, 86, 10, 26, self.metal, rx=4)
        p.rect(hx - 6, 98, 12, 4, self.dark, rx=2)
        p.rect(hx - 8, 110, 22, 10, self.dark, rx=3)


class Samurai:
    helm, armour, lace, gold = "#283250", "#c8302e", "#3a1d1d", "#f2b632"

    def head(self, p):
        p.path("M10 22q-6 14 -2 24l10 -4 2 -20z", self.helm)
        p.path("M70 22q6 14 2 24l-10 -4 -2 -20z", self.helm)
        happy_face(p)
        p.line("M43 26l8 2M56 28l8 -2", INK, 2.2)
        p.path("M12 24A28 28 0 0 1 68 24q0 3 -3 3H15q-3 0 -3 -3z", self.helm)
        p.path("M24 10q16 -8 32 0q-6 -22 -16 -22q-10 0 -16 22z", "none")
        p.path("M22 6Q28 -16 14 -26Q40 -10 40 4Q40 -10 66 -26Q52 -16 58 6z", self.gold)
        p.circle(40, 5, 4, self.armour)

    def body(self, p):
        p.path(torso_path(), self.armour)
        p.path("M24 64H56M23.5 72H57M23 80H57", "none", stroke=self.lace, stroke_width=2)
        p.path("M30 57l10 10 10 -10", "none", stroke=self.gold, stroke_width=2.4)
        p.rect(22, 86, 36, 7, self.helm, rx=2)

    def arm(self, p, sx, front):
        sleeve(p, sx, "#2f2f3f")
        p.rect(sx - 8, 57, 16, 16, self.armour, rx=3)
        p.path(f"M{sx - 8} 63h16M{sx - 8} 68h16", "none", stroke=self.lace, stroke_width=1.6)
        hand(p, sx)

    def leg(self, p, hx, front):
        p.path(f"M{hx - 7} 86h14l2 26h-18z", "#3b3f5c")
        p.rect(hx - 6, 114, 20, 6, "#e0c080", rx=2)
        p.line(f"M{hx - 2} 114l4 -4l4 4", "#7a4a2a", 1.8)


class Diver:
    brass, suit, glass = "#d9a441", "#5b7a99", "#bfe9ff"

    def head(self, p):
        p.rect(16, 48, 48, 12, darken(self.brass, 0.15), rx=4)
        p.circle(40, 30, 29, self.brass)
        p.path("M18 16q8 -10 18 -12", "none", stroke=lighten(self.brass, 0.5), stroke_width=3, stroke_linecap="round")
        p.circle(49, 31, 16, darken(self.brass, 0.25))
        p.circle(49, 31, 12.5, self.glass)
        eyes(p, 31, (45, 55), look=0.6)
        p.path("M41 24q4 -5 10 -5", "none", stroke="#ffffff", stroke_width=2.4, stroke_linecap="round")
        for x, y in ((49, 13.5), (49, 48.5), (31.5, 31), (66.5, 31)):
            p.circle(x, y, 2.2, darken(self.brass, 0.35), line=False)
        p.circle(20, 28, 6, darken(self.brass, 0.2))
        p.circle(20, 28, 3.5, self.glass, line=False)

    def body(self, p):
        p.path(torso_path(), self.suit)
        p.path("M24 58h32l-4 8h-24z", self.brass)
        p.rect(22, 84, 36, 7, "#3b3b48", rx=2)
        for x in (28, 40, 52):
            p.rect(x - 3, 83, 6, 9, "#7c8a9c", rx=1.5)

    def arm(self, p, sx, front):
        sleeve(p, sx, self.suit, width=14)
        p.circle(sx, 89, 7.5, "#8a5a3c")

    def leg(self, p, hx, front):
        p.rect(hx - 7, 86, 14, 26, self.suit, rx=4)
        p.path(f"M{hx - 8} 121v-9q0 -5 5 -5h8q10 0 12 8v6z", "#3b3b48")


class Firefighter:
    helm, coat, stripe, silver = "#e63946", "#c9a24a", "#ffe14d", "#dfe6ee"

    def head(self, p):
        p.path("M6 28q-2 8 8 8l6 -8z", darken(self.helm, 0.1))
        happy_face(p)
        p.path("M12 26A28 28 0 0 1 68 26q0 3 -3 3H15q-3 0 -3 -3z", self.helm)
        p.path("M40 -1q-2 14 0 26", "none", stroke=darken(self.helm, 0.2), stroke_width=3)
        p.path("M62 24h14q2 0 1 3l-1 2h-14z", darken(self.helm, 0.15))
        p.path("M45 8h14l-2 12q-5 4 -10 0z", "#f2b632")

    def body(self, p):
        p.path(torso_path(), self.coat)
        p.rect(23.4, 74, 33.2, 7, self.silver, line=False)
        p.rect(23.4, 76, 33.2, 3, self.stripe, line=False)
        p.line("M40 57V94", darken(self.coat, 0.3), 2)
        p.path("M34 56l6 6 6 -6", "none", stroke=INK, stroke_width=1.6)

    def arm(self, p, sx, front):
        sleeve(p, sx, self.coat)
        p.rect(sx - 6.5, 75, 13, 6, self.silver, line=False)
        p.rect(sx - 6.5, 77, 13, 2.5, self.stripe, line=False)
        hand(p, sx, "#2f2f3f")

    def leg(self, p, hx, front):
        p.rect(hx - 6, 86, 12, 28, self.coat, rx=4)
        p.rect(hx - 6, 98, 12, 5, self.silver, line=False)
        leg(p, hx, None, "#22222c", sole=None, boot=True)


class Wizard:
    robe, trim, beard = "#6a4cc9", "#f2b632", "#f4f1ea"

    def head(self, p):
        face(p)
        eyes(p, 31)
        p.path("M42 24q5 -4 10 0M55 24q5 -4 10 0", "none", stroke="#ffffff", stroke_width=3, stroke_linecap="round")
        p.path("M24 40q4 6 12 4q8 6 16 2q8 4 14 -4q2 14 -10 24q-10 8 -20 6q-10 -4 -12 -32z", self.beard)
        p.path("M46 43q6 -4 12 0", "none", stroke="#d7d0c0", stroke_width=2.4, stroke_linecap="round")
        p.path("M16 18Q22 -6 12 -30Q40 -20 60 16z", self.robe)
        p.ellipse(40, 17, 34, 7, darken(self.robe, 0.15))
        p.poly(star_points(34, 2, 5.5, 2.4), self.trim, line=False)
        p.circle(22, -14, 2.5, self.trim, line=False)

    def body(self, p):
        p.path("M26 56h28q4 0 5 5l7 35q0 4 -4 4H18q-4 0 -4 -4l7 -35q1 -5 5 -5z", self.robe)
        p.path("M40 58V100", "none", stroke=self.trim, stroke_width=3)
        p.rect(22, 78, 36, 5, self.trim, rx=2)
        p.poly(star_points(30, 92, 3.5, 1.5), self.trim, line=False)

    def arm(self, p, sx, front):
        p.path(f"M{sx - 6} 58h12l5 30h-22z", self.robe)
        p.rect(sx - 11, 84, 22, 5, self.trim, rx=2)
        hand(p, sx, y=93)

    def leg(self, p, hx, front):
        p.rect(hx - 5, 94, 10, 20, "#3d2a7a", rx=4)
        p.path(f"M{hx - 7} 120v-4q0 -4 4 -4h8q8 0 10 -4q2 6 -4 12z", self.trim)


class Penguin:
    black, white, orange = "#1f2433", "#ffffff", "#ff9f1c"

    def head(self, p):
        p.circle(40, 32, 28, self.black)
        p.path("M22 34q0 -18 16 -16q6 -8 16 -4q16 6 12 22q-2 18 -24 20q-20 -2 -20 -22z", self.white, line=False)
        eyes(p, 31, (44, 58))
        cheeks(p, 42)
        p.path("M60 36l16 3l-16 5z", self.orange)

    def body(self, p):
        p.path(torso_path(top=54, bottom=98, top_half=16, bottom_half=19), self.black)
        p.ellipse(43, 78, 12, 17, self.white, line=False)

    def arm(self, p, sx, front):
        p.path(f"M{sx - 5} 60q5 -4 10 0l2 24q-6 10 -12 4z", self.black)

    def leg(self, p, hx, front):
        p.rect(hx - 5, 90, 10, 20, self.black, rx=4)
        p.path(f"M{hx - 6} 120v-6q0 -4 4 -4h6l10 6v4z", self.orange)


class Cowboy:
    hat, shirt, check, vest, jeans = "#9a6240", "#8ecae6", "#4f8fc0", "#7a4a2a", "#2b4c7e"

    def head(self, p):
        happy_face(p)
        for x, y in ((38, 37), (42, 40), (63, 37)):
            p.circle(x, y, 0.9, "#c98a5a", line=False)
        p.ellipse(40, 16, 38, 6, darken(self.hat, 0.1))
        p.path("M20 16q-2 -22 8 -22q6 0 12 5q6 -5 12 -5q10 0 8 22z", self.hat)
        p.rect(20.5, 9, 39, 5, "#4a2c1c", line=False)

    def body(self, p):
        p.path(torso_path(), self.shirt)
        p.path("M24 64H56M23.5 74H57", "none", stroke=self.check, stroke_width=3, opacity=0.7)
        p.path("M33 57V84M47 57V84", "none", stroke=self.check, stroke_width=3, opacity=0.7)
        p.path("M26 56h7l-1 30h-10l1 -26q0 -4 3 -4z", self.vest)
        p.path("M54 56h-7l1 30h10l-1 -26q0 -4 -3 -4z", self.vest)
        p.path("M32 56h16l-8 9z", "#e63946")
        p.rect(22, 84, 36, 7, "#4a2c1c", rx=2)
        p.rect(36, 82, 10, 10, "#f2b632", rx=2)

    def arm(self, p, sx, front):
        sleeve(p, sx, self.shirt)
        p.path(f"M{sx - 6.5} 70h13", "none", stroke=self.check, stroke_width=3, opacity=0.7)
        hand(p, sx)

    def leg(self, p, hx, front):
        p.rect(hx - 6, 86, 12, 28, self.jeans, rx=4)
        p.path(f"M{hx - 7} 120V106q0 -4 4 -4h7q2 0 2 3v9q8 0 9 6z", "#7a4a2a")
        p.circle(hx - 8, 117, 2.2, "#f2b632", line=False)


SKIN_CLASSES = {cls.__name__: cls for cls in (Classic, Ninja, Astronaut, Chef, Pirate, Robot, Samurai, Diver, Firefighter, Wizard, Penguin, Cowboy)}


def draw_part(pen, skin, category):
    if category == "Head":
        skin.head(pen)
    elif category == "Body":
        skin.body(pen)
    elif category == "ArmBack":
        skin.arm(pen, 25, False)
    elif category == "ArmFront":
        skin.arm(pen, 55, True)
    elif category == "LegBack":
        skin.leg(pen, 33, False)
    elif category == "LegFront":
        skin.leg(pen, 47, True)


def part_svg(label, category):
    x, y, w, h, _, _, _ = PART_BOX[category]
    s = Svg(w, h)
    s.out_scale = SCALE
    s.group(transform=f"translate({num(-x)} {num(-y)})")
    draw_part(Pen(s), SKIN_CLASSES[label](), category)
    s.end()
    return s


def portrait_svg(label, size=256):
    """Full figure with a waving arm, transparent behind, for menus (tinted black when locked)."""
    s = Svg(size, size)
    top, bottom = -36, 124
    k = size / (bottom - top) * 0.96
    ox = size / 2 - 40 * k
    oy = size - (bottom + 2) * k
    s.group(transform=f"translate({num(ox)} {num(oy)}) scale({num(k)})")
    pen = Pen(s)
    skin = SKIN_CLASSES[label]()
    for category in sorted(PART_BOX, key=lambda c: PART_BOX[c][6]):
        if category == "ArmFront":
            s.group(transform="rotate(-125 55 64)")
            draw_part(pen, skin, category)
            s.end()
        else:
            draw_part(pen, skin, category)
    s.end()
    return s


def rig():
    """How the parts assemble: shared by every skin."""
    return {
        "categories": sorted(PART_BOX, key=lambda c: PART_BOX[c][6]),
        "standing_box": {"size": [0.8, 1.2], "origin": "centre of the box; the feet touch its bottom edge (y = -0.6)"},
        "suggested_capsule": {"size": [0.6, 1.2], "offset": [0, 0]},
        "facing": "right",
        "poses": POSES,
    }


def build(manifest):
    for label in SKINS:
        for category, (x, y, w, h, px, py, order) in PART_BOX.items():
            s = part_svg(label, category)
            path = os.path.join(SPRITES, "character", label, f"{category}.svg")
            s.save(path)
            manifest[f"character/{label}/{category}"] = {
                "kind": "character_part",
                "file": rel(path),
                "category": category,
                "label": label,
                "size": [r4(w / 100), r4(h / 100)],
                "pivot": [r4((px - x) / w), r4((py - y) / h)],
                "offset": [r4((px - ORIGIN[0]) / 100), r4((ORIGIN[1] - py) / 100)],
                "order": order,
            }
        s = portrait_svg(label)
        path = os.path.join(SPRITES, "skins", f"{label.lower()}.svg")
        s.save(path)
        manifest[f"skin/{label.lower()}"] = {
            "kind": "ui",
            "file": rel(path),
            "size": [256, 256],
            "pivot": [0.5, 0.5],
            "label": label,
        }
