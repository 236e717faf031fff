"""Landmarks: three recognisable silhouettes per country, original drawings.

Each landmark is drawn at 100 px per world unit into a picture LANDMARK_H px
tall; its subject stands on a base line GY and the base mass below it runs to
the bottom of the picture (hidden behind nearer layers in play).
"""

import math

from buildings import hbands, vcols
from palette import P, haze
from svg import Svg, darken, lighten, mix, num, star_points

LANDMARK_H = 1800
GY = 1000


class Tone:
    """Colours of one country as seen on the landmark layer."""

    def __init__(self, country, layer="Landmark"):
        self.country = country
        self.layer = layer

    def __call__(self, colour):
        colour = P[self.country].get(colour, colour)
        return haze(self.country, colour, self.layer)


def base(s, t, colour, y=GY, lip=None):
    # runs past the bottom edge so a lifted drawing still fills the picture
    s.rect(0, y, s.width, LANDMARK_H - y + 1000, t(colour))
    if lip:
        s.rect(0, y, s.width, 14, t(lip))


# ------------------------------------------------------------------ Singapore


def lion_fountain(s, t):
    stone, shade, water = t("#f6f2ea"), t("#d8cfbf"), t("#bfefff")
    base(s, t, "#7fb2c4", lip="#a9d3df")
    s.rect(140, 840, 240, 160, t("#c9bfae"), rx=10)
    s.rect(120, 820, 280, 30, shade, rx=8)
    # fish body with a curled tail
    s.path("M170 830C150 700 220 650 250 600L340 615C325 690 305 750 360 830z", stone)
    s.path("M185 790C105 770 70 690 118 628C128 668 160 705 212 720z", shade)
    s.poly([(118, 628), (62, 585), (122, 606), (104, 548), (138, 612)], shade)
    s.path(
        "M220 700q20 -14 40 0M250 750q20 -14 40 0M215 780q20 -14 40 0M268 660q20 -14 40 0",
        "none",
        stroke=shade,
        stroke_width=6,
        stroke_linecap="round",
    )
    # maned head, open mouth and the water jet
    mane = t("#c4b393")
    s.circle(292, 522, 100, mane)
    crest = "".join(
        f"M{num(292 + 100 * math.cos(a) - 24)} {num(522 + 100 * math.sin(a))}a24 24 0 1 0 48 0a24 24 0 1 0 -48 0z"
        for a in [math.radians(d) for d in range(120, 420, 30)]
    )
    s.path(crest, mane)
    s.circle(312, 452, 20, shade)
    s.circle(306, 530, 78, stone)
    s.ellipse(376, 556, 46, 34, stone)
    s.ellipse(410, 540, 11, 8, t("#6e625a"))
    s.ellipse(398, 584, 16, 10, t("#7b6f66"))
    s.ellipse(338, 500, 9, 12, t("#5c544e"))
    s.path("M322 480q16 -10 32 0", "none", stroke=t("#5c544e"), stroke_width=6, stroke_linecap="round")
    s.path("M410 586Q480 600 488 780", "none", stroke=water, stroke_width=22, stroke_linecap="round")
    s.path("M410 586Q476 604 482 760", "none", stroke="#ffffff", stroke_width=7, stroke_linecap="round", opacity=0.8)
    s.ellipse(480, 990, 60, 14, "#ffffff", opacity=0.6)


def three_towers(s, t):
    wall, glass, deck = t("#f0ede6"), t("#7fc8d8"), t("#e8e1d2")
    base(s, t, "#7fb2c4", lip="#a9d3df")
    s.rect(80, 900, 560, 100, t("#e2dccf"), rx=12)
    s.rect(80, 930, 560, 20, glass)
    for cx in (180, 360, 540):
        s.path(f"M{cx - 52} 330H{cx + 52}L{cx + 64} 900H{cx - 64}z", wall)
        s.path(f"M{cx - 8} 330H{cx + 52}L{cx + 64} 900H{cx - 4}z", darken(wall, 0.06))
        vcols(s, [cx - 24, cx + 24], 370, 30, 14, 26, glass, y1=880)
    s.path("M70 290H680Q705 292 700 310L690 330H90Q64 326 70 290z", deck)
    s.path("M90 290q8 -22 30 -22q10 -14 28 -6q18 -12 30 6q24 0 30 22z", t("#5fbf7f"))
    s.path("M480 290q8 -18 28 -18q16 -12 30 4q20 0 26 14z", t("#5fbf7f"))
    s.rect(90, 318, 600, 6, glass)


def big_wheel(s, t):
    steel, rim, pod = t("#e9edf2"), t("#c6d3de"), t("#ff8b7b")
    base(s, t, "#7fb2c4", lip="#a9d3df")
    cx, cy, r = 330, 430, 290
    s.path(f"M{cx} {cy}L190 1000M{cx} {cy}L470 1000", "none", stroke=rim, stroke_width=26, stroke_linecap="round")
    spokes = "".join(
        f"M{cx} {cy}L{num(cx + r * math.cos(math.radians(a)))} {num(cy + r * math.sin(math.radians(a)))}"
        for a in range(0, 360, 20)
    )
    s.path(spokes, "none", stroke=rim, stroke_width=5)
    s.circle(cx, cy, r, "none", stroke=steel, stroke_width=16)
    s.circle(cx, cy, r - 26, "none", stroke=rim, stroke_width=6)
    for a in range(10, 370, 20):
        x = cx + (r + 6) * math.cos(math.radians(a))
        y = cy + (r + 6) * math.sin(math.radians(a))
        s.ellipse(x, y + 10, 17, 13, pod)
    s.circle(cx, cy, 34, steel)
    s.circle(cx, cy, 14, rim)
    s.rect(60, 880, 540, 120, t("#e2dccf"), rx=14)
    s.rect(60, 910, 540, 24, t("#7fc8d8"))


# ------------------------------------------------------------------ Japan


def lattice_tower(s, t):
    red, white, steel = t("#e8452c"), t("#f6f1ea"), t("#b43a2a")
    base(s, t, "#8a7bb0")
    top_y, cx = 190, 210

    def half(y):
        """Half width of the tower at height y (flares toward the ground)."""
        f = (y - top_y) / (GY - top_y)
        return 16 + 180 * f**2.2

    ys = list(range(top_y, GY + 1, 20))
    outline = [(cx - half(y), y) for y in ys] + [(cx + half(y), y) for y in reversed(ys)]
    d = "M" + "L".join(f"{num(x)} {num(y)}" for x, y in outline) + "z"
    # the arch between the legs is a hole, so the sky shows through
    d += f"M{cx - 120} {GY}Q{cx} 720 {cx + 120} {GY}z"
    s.path(d, red, fill_rule="evenodd")
    for y0, y1 in ((300, 340), (480, 520), (760, 800)):
        s.poly([(cx - half(y0), y0), (cx + half(y0), y0), (cx + half(y1), y1), (cx - half(y1), y1)], white)
    lat = ""
    for y in range(top_y + 20, 900, 40):
        a, b = half(y), half(y + 40)
        lat += f"M{num(cx - a)} {y}L{num(cx + b)} {y + 40}M{num(cx + a)} {y}L{num(cx - b)} {y + 40}"
    s.path(lat, "none", stroke=steel, stroke_width=4, opacity=0.7)
    for y, w in ((600, 1.35), (400, 1.5)):
        hw = half(y) * w + 14
        s.rect(cx - hw, y - 34, 2 * hw, 46, white, rx=6)
        s.rect(cx - hw, y - 20, 2 * hw, 12, t("#7fc8d8"))
    s.rect(cx - 5, 40, 10, top_y - 40, red)
    s.rect(cx - 10, 120, 20, 30, white)


def snow_mountain(s, t):
    rock, snow, foot = t("#6f79b8"), t("#ffffff"), t("#8c8fc6")
    base(s, t, "#8c8fc6")
    s.path("M0 1040L360 360Q380 330 420 328L580 328Q620 330 640 360L1000 1040z", rock)
    s.path("M500 328L580 328Q620 330 640 360L1000 1040H640Q600 700 500 328z", darken(rock, 0.08))
    s.path(
        "M360 360Q380 330 420 328L580 328Q620 330 640 360L735 540L690 520L650 560L610 520L570 580L530 525L480 590L440 520L400 565L360 520L305 545z",
        snow,
    )
    s.path("M0 1080Q250 900 480 1010Q700 880 1000 1060V1800H0z", foot)


def pagoda(s, t):
    body, eave, trim = t("#d84a3c"), t("#3f4a5c"), t("#f6f1ea")
    base(s, t, "#8a7bb0")
    cx = 210
    s.rect(cx - 150, 960, 300, 40, t("#c9c1d4"))
    y = 960
    for i in range(5):
        bw = 130 - i * 14
        th = 92 - i * 6
        ew = 200 - i * 20
        s.rect(cx - bw / 2, y - th, bw, th, body)
        s.rect(cx - bw / 2 + 10, y - th + 16, bw - 20, th - 40, trim)
        vcols(s, [cx - bw / 4, cx + bw / 4], y - th + 20, 10, th - 48, 100, body, y1=y - 26)
        ey = y - th
        s.path(
            f"M{num(cx - ew)} {num(ey - 16)}Q{num(cx - ew + 30)} {num(ey + 6)} {num(cx - bw / 2 - 10)} {num(ey + 4)}"
            f"H{num(cx + bw / 2 + 10)}Q{num(cx + ew - 30)} {num(ey + 6)} {num(cx + ew)} {num(ey - 16)}"
            f"L{num(cx + bw / 2)} {num(ey - 26)}H{num(cx - bw / 2)}z",
            eave,
        )
        y = ey - 26
    s.rect(cx - 6, y - 200, 12, 200, eave)
    hbands(s, cx - 20, cx + 20, y - 180, 8, 26, t("#f2b632"), y1=y - 30)
    s.circle(cx, y - 206, 12, t("#f2b632"))


# ------------------------------------------------------------------ China


def great_wall(s, t):
    hill, stone, dark = t("#7fae7a"), t("#d9c9a8"), t("#b5a27e")
    W = s.width
    ridge = f"M-20 900C150 880 250 760 420 700S650 560 760 600S900 700 {W + 20} 720"
    s.path(ridge + f"V{LANDMARK_H + 1000}H-20z", hill)
    s.path(f"M-20 1000C200 960 500 880 {W + 20} 960V{LANDMARK_H + 1000}H-20z", darken(hill, 0.08))
    s.path(ridge, "none", stroke=stone, stroke_width=54)
    s.path(ridge, "none", stroke=dark, stroke_width=10, opacity=0.5)
    s.group(transform="translate(0 -34)")
    s.path(ridge, "none", stroke=stone, stroke_width=24, stroke_dasharray="18 14")
    s.end()
    # watchtower on the high point of the ridge
    s.rect(640, 430, 170, 200, stone)
    s.path("M640 430V412H664V430M688 430V412H712V430M736 430V412H760V430M784 430V412H810V430", stone)
    s.path("M665 630V540a30 30 0 0 1 60 0V630z", dark)
    s.rect(750, 490, 30, 40, dark, rx=6)
    s.rect(640, 456, 170, 10, dark, opacity=0.5)


def round_hall(s, t):
    red, roof, gold, marble = t("#c8302e"), t("#1f4fb0"), t("#f2b632"), t("#f4f1ea")
    base(s, t, "#d7b99a")
    cx = 280
    for i, (w, y) in enumerate(((270, 940), (235, 900), (200, 860))):
        s.rect(cx - w, y, 2 * w, 40 + (i == 0) * 60, marble)
        s.rect(cx - w, y, 2 * w, 8, darken(marble, 0.1))
    tiers = ((170, 720, 110, 230, 60), (125, 570, 80, 180, 50), (85, 430, 60, 130, 0))
    for dw, dy, dh, ew, peak in tiers:
        s.rect(cx - dw, dy, 2 * dw, dh + 20 if dy == 720 else dh, red)
        vcols(s, [cx - dw + 20 + k * 40 for k in range(int(dw / 20))], dy + 6, 8, dh, 0, gold, y1=dy + dh)
        s.rect(cx - dw, dy, 2 * dw, 14, t("#2f8f83"))
        top = dy - 90
        s.path(
            f"M{cx - ew} {dy + 10}Q{num(cx - dw * 0.55)} {dy - 16} {num(cx - dw * 0.3)} {top + 14}"
            f"Q{cx} {top - 26} {num(cx + dw * 0.3)} {top + 14}Q{num(cx + dw * 0.55)} {dy - 16} {cx + ew} {dy + 10}z",
            roof,
        )
        s.path(f"M{num(cx - dw * 0.3)} {top + 14}Q{cx} {top - 26} {num(cx + dw * 0.3)} {top + 14}", "none", stroke=lighten(roof, 0.3), stroke_width=6)
        s.rect(cx - ew + 10, dy + 4, 2 * ew - 20, 8, gold)
    s.circle(cx, 318, 20, gold)
    s.path(f"M{cx - 8} 300L{cx} 250L{cx + 8} 300z", gold)


def pearl_tower(s, t):
    col, sphere, light = t("#b9b4c4"), t("#e8578a"), t("#ffb3cc")
    base(s, t, "#d7b99a")
    cx = 190
    s.path(f"M60 {GY}L{cx - 30} 780M320 {GY}L{cx + 30} 780", "none", stroke=col, stroke_width=30)
    s.rect(cx - 22, 250, 44, GY - 250, col)
    for y, r in ((960, 26), (880, 20)):
        s.circle(70 + (GY - y) * 0.4, y, r, sphere)
        s.circle(310 - (GY - y) * 0.4, y, r, sphere)
    for y, r in ((760, 96), (430, 62), (255, 26)):
        s.circle(cx, y, r, sphere)
        s.circle(cx - r * 0.35, y - r * 0.35, r * 0.35, light, opacity=0.7)
        s.rect(cx - r, y - 6, 2 * r, 12, t("#7a6f8a"), opacity=0.5)
    for y in (560, 620):
        s.circle(cx, y, 16, sphere)
    s.rect(cx - 6, 40, 12, 200, col)
    s.rect(cx - 2, 10, 4, 40, col)


# ------------------------------------------------------------------ US


def liberty(s, t):
    green, dark, stone = t("#6fb7a5"), t("#4f9484"), t("#d9cbb3")
    base(s, t, "#7d9cc4")
    s.path("M20 1000L80 900H300L360 1000z", darken(stone, 0.08))
    s.rect(95, 700, 190, 210, stone)
    s.rect(80, 690, 220, 26, darken(stone, 0.08))
    s.rect(125, 750, 130, 90, darken(stone, 0.05))
    # robed figure with a raised torch
    s.path("M130 690L150 520Q185 500 220 520L245 690z", green)
    s.path("M185 520Q220 510 228 540L245 690H200z", dark)
    s.path("M150 540L118 350L140 344L175 530z", green)
    s.rect(108, 320, 42, 34, dark, rx=6)
    s.path("M110 322Q118 260 130 250Q150 290 148 322z", t("#ffc94d"))
    s.rect(205, 560, 36, 70, dark, rx=4)
    s.circle(186, 482, 30, green)
    for i in range(7):
        a = math.radians(200 + i * 23)
        x, y = 186 + 30 * math.cos(a), 470 + 30 * math.sin(a)
        x2, y2 = 186 + 62 * math.cos(a), 470 + 62 * math.sin(a)
        s.path(f"M{num(x - 6)} {num(y)}L{num(x2)} {num(y2)}L{num(x + 6)} {num(y)}z", green)


def suspension_bridge(s, t):
    red, dark, water = t("#e0553f"), t("#b8402f"), t("#7fb0d8")
    W = s.width
    base(s, t, "#7fb0d8", y=880)
    deck_y = 820

    def cable_y(x):
        if x <= 300:
            return 700 - (700 - 360) * (x / 300) ** 1.6
        if x >= 900:
            return 700 - (700 - 360) * ((W - x) / 300) ** 1.6
        u = (x - 600) / 300
        return 780 - (780 - 360) * u * u

    hangers = "".join(f"M{x} {num(cable_y(x))}V{deck_y}" for x in range(20, W, 30) if abs(x - 300) > 20 and abs(x - 900) > 20)
    s.path(hangers, "none", stroke=dark, stroke_width=4)
    cable = "M0 700" + "".join(f"L{x} {num(cable_y(x))}" for x in range(10, W + 1, 10))
    s.path(cable, "none", stroke=red, stroke_width=12, stroke_linejoin="round")
    for tx in (300, 900):
        s.rect(tx - 46, 340, 24, 560, red)
        s.rect(tx + 22, 340, 24, 560, red)
        for y in (360, 470, 600, 740):
            s.rect(tx - 46, y, 92, 22, red)
        s.rect(tx - 30, 360, 8, 520, dark, opacity=0.5)
    s.rect(0, deck_y, W, 34, dark)
    s.rect(0, deck_y, W, 10, red)
    s.path(f"M0 900Q300 880 600 900T{W} 900", "none", stroke="#ffffff", stroke_width=6, opacity=0.4)


def capitol(s, t):
    white, shade, dark = t("#fbf8f0"), t("#c9bda5"), t("#8f8470")
    base(s, t, "#8fb36a")
    s.rect(30, 830, 740, 170, white)
    s.rect(30, 830, 740, 20, shade)
    vcols(s, list(range(60, 760, 36)), 860, 12, 120, 0, shade, y1=980)
    s.rect(290, 780, 220, 220, white)
    s.poly([(280, 790), (400, 720), (520, 790)], white)
    s.poly([(300, 784), (400, 734), (500, 784)], shade)
    vcols(s, list(range(310, 500, 30)), 800, 12, 190, 0, shade, y1=990)
    s.rect(300, 620, 200, 110, white)
    vcols(s, list(range(315, 500, 24)), 640, 10, 80, 0, shade, y1=720)
    s.rect(285, 605, 230, 20, shade)
    s.path("M290 610Q290 430 400 420Q510 430 510 610z", white)
    s.path("M400 420Q510 430 510 610H430Q440 480 400 420z", shade)
    hbands(s, 320, 480, 520, 4, 40, dark, y1=600, opacity=0.5)
    s.rect(380, 370, 40, 56, white)
    s.path("M380 372Q400 340 420 372z", shade)
    s.rect(396, 300, 8, 50, dark)


# ------------------------------------------------------------------ Eskimo_Ice


def igloo(s, t, cx, by, rx, ry):
    snow, seam, hole = t("snow"), t("snow_shade"), t("#1b4f72")
    s.path(f"M{cx - rx} {by}A{rx} {ry} 0 0 1 {cx + rx} {by}z", snow)
    s.path(f"M{cx + rx * 0.2} {by - ry * 0.98}A{rx} {ry} 0 0 1 {cx + rx} {by}H{cx + rx * 0.5}Q{cx + rx * 0.6} {by - ry * 0.6} {cx + rx * 0.2} {by - ry * 0.98}z", seam, opacity=0.5)
    rows = ""
    for f in (0.3, 0.55, 0.78):
        w = rx * math.sqrt(1 - f * f)
        rows += f"M{num(cx - w)} {num(by - ry * f)}H{num(cx + w)}"
    s.path(rows, "none", stroke=seam, stroke_width=5)
    vcols(s, [cx - rx * 0.5, cx, cx + rx * 0.5], by - ry * 0.78, 5, ry * 0.2, ry * 0.3, seam, y1=by)
    tx = cx + rx * 0.45
    s.path(f"M{num(tx - rx * 0.32)} {by}V{num(by - ry * 0.25)}A{num(rx * 0.32)} {num(ry * 0.32)} 0 0 1 {num(tx + rx * 0.32)} {num(by - ry * 0.25)}V{by}z", snow)
    s.path(f"M{num(tx - rx * 0.18)} {by}V{num(by - ry * 0.2)}A{num(rx * 0.18)} {num(ry * 0.2)} 0 0 1 {num(tx + rx * 0.18)} {num(by - ry * 0.2)}V{by}z", hole)


def igloo_village(s, t):
    base(s, t, "#e6f4fb")
    s.path("M0 980Q450 880 900 980V2800H0z", t("snow"))
    igloo(s, t, 200, 985, 130, 110)
    igloo(s, t, 470, 950, 210, 180)
    igloo(s, t, 760, 985, 120, 100)
    # a snowman on the hill
    sx = 660
    s.circle(sx, 850, 40, t("snow"))
    s.circle(sx, 790, 28, t("snow"))
    s.circle(sx, 748, 20, t("snow"))
    s.path(f"M{sx + 4} 748l24 5 -24 4z", t("#ff8c42"))
    s.rect(sx - 22, 712, 44, 8, t("#2b3a55"), rx=3)
    s.rect(sx - 14, 684, 28, 30, t("#2b3a55"), rx=3)
    s.path(f"M{sx - 26} 770q26 12 52 0v10q-26 12 -52 0z", t("#e63946"))


def ice_castle(s, t):
    ice, light, deep, win = t("ice"), t("#eafaff"), t("ice_dark"), t("#1b4f72")
    base(s, t, "#e6f4fb")
    s.rect(40, 700, 620, 300, ice)
    s.path("M40 700V676H80V700M120 700V676H160V700M540 700V676H580V700M620 700V676H660V700", ice)
    s.path("M300 1000V860a50 50 0 0 1 100 0V1000z", win)

    def tower(x, w, top, spire):
        s.rect(x, top, w, 1000 - top, ice)
        s.rect(x, top, w / 2, 1000 - top, light, opacity=0.6)
        s.path(f"M{x - 12} {top}L{x + w / 2} {top - spire}L{x + w + 12} {top}z", deep)
        s.path(f"M{x - 12} {top}L{x + w / 2} {top - spire}L{x + w / 2} {top}z", light, opacity=0.7)
        s.path(f"M{x + w / 2 - 14} {top + 110}v-30a14 14 0 0 1 28 0v30z", win)

    tower(60, 110, 560, 170)
    tower(530, 110, 560, 170)
    tower(270, 160, 380, 260)
    s.path("M300 620v-40a20 20 0 0 1 40 0v40zM360 620v-40a20 20 0 0 1 40 0v40z", win)
    s.path("M160 790l20 -30 20 30zM500 790l20 -30 20 30z", light)


def whale_tail(s, t):
    ice, light, water = t("ice"), t("#f4fcff"), t("#3f7f99")
    base(s, t, "#5a9ab5", lip="#a6d4e6")
    a, b = P["Eskimo_Ice"]["aurora_a"], P["Eskimo_Ice"]["aurora_b"]
    s.path("M40 1000A240 560 0 0 1 520 1000", "none", stroke=a, stroke_width=40, opacity=0.35)
    s.path("M80 1000A200 500 0 0 1 480 1000", "none", stroke=b, stroke_width=24, opacity=0.3)
    s.path("M230 1000Q250 800 262 640L298 640Q310 800 330 1000z", ice)
    s.path(
        "M280 650Q200 600 140 520Q90 450 40 400Q140 390 200 440Q250 480 280 560Q310 480 360 440Q420 390 520 400Q470 450 420 520Q360 600 280 650z",
        ice,
    )
    s.path("M280 560Q310 480 360 440Q420 390 520 400Q470 450 420 520Q360 600 280 650z", light, opacity=0.6)
    s.ellipse(280, 1000, 120, 20, light, opacity=0.8)


LANDMARKS = {
    "Singapore": [(lion_fountain, 520), (three_towers, 720), (big_wheel, 660)],
    "Japan": [(lattice_tower, 420), (snow_mountain, 1000), (pagoda, 420)],
    "China": [(great_wall, 900, 300), (round_hall, 560), (pearl_tower, 380)],
    "US": [(liberty, 380), (suspension_bridge, 1200), (capitol, 800)],
    "Eskimo_Ice": [(igloo_village, 900, 420), (ice_castle, 700), (whale_tail, 560)],
}


def draw(country, index):
    """The landmark's picture; low subjects are lifted so they rise above the skyline."""
    fn, width, *lift = LANDMARKS[country][index]
    s = Svg(width, LANDMARK_H)
    if lift:
        s.group(transform=f"translate(0 {-lift[0]})")
    fn(s, Tone(country))
    if lift:
        s.end()
    return s
