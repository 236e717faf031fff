"""Backdrop pieces behind the play field: landmarks, buildings, back buildings,
clouds and trees for every country (no trees on the ice).

Pieces are drawn at 100 px per world unit.  Their position is the centre of the
picture; the pictures are tall so that their feet stay below the view for the
heights the themes use.
"""

import math
import os

import landmarks
from buildings import hbands, vcols
from common import PPU, SPRITES, r4, rel, rng
from landmarks import Tone
from palette import COUNTRIES, P
from svg import Svg, darken, lighten, mix, num

BUILDING_H = 1500
BACK_H = 1600
TREE_W, TREE_H = 220, 600
CLOUD_W, CLOUD_H = 320, 150


# ------------------------------------------------------------------ near backdrop buildings


def snow_top(s, t, x0, x1, y):
    s.path(
        f"M{x0 - 4} {y + 6}Q{x0 - 4} {y - 10} {x0 + 10} {y - 10}H{x1 - 10}Q{x1 + 4} {y - 10} {x1 + 4} {y + 6}"
        f"Q{(x0 + x1) * 0.75} {y + 22} {(x0 + x1) / 2} {y + 8}Q{(x0 + x1) * 0.25} {y + 24} {x0 - 4} {y + 6}z",
        t("snow"),
    )


def upturned(s, x0, x1, y, colour, lift=16, depth=16):
    s.path(
        f"M{x0 - 10} {y - lift}Q{x0} {y + depth * 0.4} {x0 + 24} {y + depth * 0.5}H{x1 - 24}"
        f"Q{x1} {y + depth * 0.4} {x1 + 10} {y - lift}L{x1 - 4} {y + depth}H{x0 + 4}z",
        colour,
    )


def windows(s, xs, y0, colour, w=16, h=22, step=50, y1=None):
    vcols(s, xs, y0, w, h, step - h, colour, y1=y1 or s.height)


def near_building(s, country, variant, t):
    p = P[country]
    W, H = s.width, s.height
    if country == "Singapore":
        if variant == "a":
            s.rect(10, 70, W - 20, H, t("wall"))
            s.rect(80, 30, 80, 40, t("wall_shade"))
            s.rect(10, 70, 18, H, t(p["accents"][0]))
            windows(s, [52, 90, 128, 166, 204], 100, t("window"))
            s.rect(6, 62, W - 12, 12, t(p["accents"][0]))
        else:
            s.poly([(10, 140), (W - 10, 50), (W - 10, H), (10, H)], t("glass"))
            hbands(s, 10, W - 10, 170, 6, 60, t(lighten(p["glass"], 0.4)))
            s.poly([(10, 140), (W - 10, 50), (W - 10, 62), (10, 152)], t("#ffffff"))
    elif country == "Japan":
        if variant == "a":
            s.rect(20, 130, W - 40, H, t("wall"))
            s.rect(60, 70, W - 120, 60, t("wall"))
            s.rect(W / 2 - 3, 0, 6, 70, t("eave"))
            windows(s, [50, 85, 120, 155, 190], 160, t("lit"), h=18)
            s.rect(28, 200, 22, 180, t(p["accents"][0]), rx=4)
        else:
            s.rect(20, 80, W - 40, H, t("plaster"))
            upturned(s, 20, W - 20, 80, t("eave"))
            windows(s, [55, 90, 125], 120, t("timber"))
            hbands(s, 20, W - 20, 260, 12, 200, t("eave"))
    elif country == "China":
        if variant == "a":
            s.rect(40, 170, W - 80, H, t("stone"))
            upturned(s, 40, W - 40, 170, t("jade"))
            s.rect(70, 110, W - 140, 60, t("wall"))
            upturned(s, 70, W - 70, 110, t("jade"), lift=12, depth=12)
            s.rect(W / 2 - 4, 20, 8, 90, t("gold"))
            windows(s, [75, 105, 135, 165], 210, t(darken(p["jade"], 0.3)), w=12)
            vcols(s, [46, W - 46], 186, 10, H, 0, t("wall"))
        else:
            s.rect(20, 80, W - 40, H, t("wall"))
            upturned(s, 20, W - 20, 80, t("roof_tile"))
            windows(s, [55, 90, 125], 120, t("lit"))
            hbands(s, 20, W - 20, 110, 4, 100, t("gold"))
    elif country == "US":
        if variant == "a":
            s.rect(20, 320, W - 40, H, t("stone"))
            s.rect(50, 200, W - 100, 130, t("stone"))
            s.rect(80, 110, W - 160, 100, t("stone"))
            s.rect(W / 2 - 4, 0, 8, 110, t("steel"))
            vcols(s, [40, 70, 100, 140, 170, 200], 340, 10, 60, 14, t("glass"))
            vcols(s, [75, 105, 135, 165], 220, 10, 40, 14, t("glass"), y1=320)
            vcols(s, [105, 135], 130, 10, 30, 14, t("glass"), y1=200)
        else:
            s.rect(10, 100, W - 20, H, t("brick"))
            windows(s, [45, 90, 135], 130, t("lit"), w=20)
            s.rect(30, 40, 50, 40, t("wood"), rx=4)
            s.poly([(26, 42), (55, 18), (84, 42)], t("wood"))
            s.path("M40 100l6 -20M70 100l-6 -20", "none", stroke=t("wood"), stroke_width=5)
            s.rect(4, 92, W - 8, 14, t("stone"))
    else:
        if variant == "a":
            s.rect(20, 60, W - 40, H, t("ice"))
            hbands(s, 20, W - 20, 100, 3, 40, t("ice_line"))
            windows(s, [70, 120, 170], 110, t("lit"), w=20, h=26, step=80)
            snow_top(s, t, 20, W - 20, 60)
        else:
            s.rect(20, 220, W - 40, H, t("ice_dark"))
            s.rect(40, 120, W - 80, 110, t("ice"))
            s.path(f"M60 120A30 34 0 0 1 120 120z", t("snow"))
            windows(s, [55, 90, 125], 260, t("lit"), step=70)
            snow_top(s, t, 20, W - 20, 220)
            snow_top(s, t, 40, W - 40, 120)


# ------------------------------------------------------------------ far skyline cluster


def back_building(s, country, t):
    p = P[country]
    H = s.height
    glow = t(mix(p["lit"], "#ffffff", 0.3))
    if country == "Eskimo_Ice":
        s.poly([(0, 500), (60, 220), (110, 300), (170, 60), (230, 260), (300, 420), (300, H), (0, H)], t("ice"))
        s.poly([(170, 60), (230, 260), (300, 420), (300, H), (180, H)], t("ice_dark"), opacity=0.6)
        s.poly([(60, 220), (110, 300), (90, 420), (40, 360)], t("#ffffff"), opacity=0.5)
        return
    blocks = {
        "Singapore": [(0, 100, 240, "flat"), (90, 110, 60, "slant"), (190, 110, 160, "round")],
        "Japan": [(0, 110, 200, "flat"), (100, 90, 80, "mast"), (180, 120, 260, "flat")],
        "China": [(0, 110, 240, "flat"), (90, 110, 90, "crown"), (190, 110, 200, "flat")],
        "US": [(0, 100, 220, "flat"), (90, 110, 40, "spire"), (190, 110, 180, "step")],
    }[country]
    wall = t(p.get("wall_shade", p.get("stone", "#cccccc")))
    shades = [wall, t(darken(p["silhouette"], 0.0)), t(lighten(p["silhouette"], 0.25))]
    for i, (x, w, top, kind) in enumerate(blocks):
        c = shades[i % 3]
        if kind == "round":
            s.path(f"M{x} {top + w / 2}A{w / 2} {w / 2} 0 0 1 {x + w} {top + w / 2}V{H}H{x}z", c)
        elif kind == "slant":
            s.poly([(x, top + 60), (x + w, top), (x + w, H), (x, H)], c)
        elif kind == "mast":
            s.rect(x, top, w, H, c)
            s.rect(x + w / 2 - 4, top - 80, 8, 80, t("#e8452c"))
            s.rect(x + w / 2 - 4, top - 50, 8, 14, t("#ffffff"))
        elif kind == "crown":
            s.rect(x, top, w, H, c)
            upturned(s, x, x + w, top, t("jade"), lift=14, depth=14)
            s.rect(x + w / 2 - 3, top - 40, 6, 40, t("gold"))
        elif kind == "spire":
            s.rect(x, top, w, H, c)
            s.rect(x + 20, top - 40, w - 40, 40, c)
            s.path(f"M{x + w / 2 - 6} {top - 40}L{x + w / 2} {top - 110}L{x + w / 2 + 6} {top - 40}z", c)
        elif kind == "step":
            s.rect(x, top + 60, w, H, c)
            s.rect(x + 15, top, w - 30, 80, c)
        else:
            s.rect(x, top, w, H, c)
        xs = [x + 18 + k * 26 for k in range(int((w - 20) / 26))]
        if xs:
            vcols(s, xs, top + 30, 10, 14, 30, glow, opacity=0.8)


# ------------------------------------------------------------------ trees


def palm(s):
    p = P["Singapore"]
    s.path("M104 600Q96 360 118 130L132 132Q118 360 124 600z", p["trunk"])
    hbands(s, 100, 130, 180, 3, 40, darken(p["trunk"], 0.25), y1=600, opacity=0.6)
    for ang, ln, col in ((-160, 110, "leaf_dark"), (-20, 110, "leaf_dark"), (-130, 100, "leaf"), (-50, 100, "leaf"), (-95, 80, "leaf"), (160, 80, "leaf_dark"), (20, 80, "leaf_dark")):
        a = math.radians(ang)
        x, y = 125 + ln * math.cos(a), 128 + ln * math.sin(a) + 30
        mx, my = 125 + ln * 0.5 * math.cos(a), 128 + ln * 0.5 * math.sin(a) - 22
        s.path(f"M125 128Q{num(mx - 14)} {num(my)} {num(x)} {num(y)}Q{num(mx + 14)} {num(my + 18)} 125 128z", p[col])
    for dx in (-8, 8, 0):
        s.circle(125 + dx, 142 + abs(dx) * 0.3, 9, "#8a5a2c")


def cherry(s):
    p = P["Japan"]
    s.path("M100 600Q104 420 96 330Q70 270 50 240L62 232Q90 262 108 300Q124 250 160 220L168 230Q130 270 122 340Q116 450 124 600z", p["trunk"])
    for cx, cy, r, c in ((60, 200, 50, "leaf_dark"), (160, 190, 55, "leaf_dark"), (110, 130, 70, "leaf"), (50, 170, 42, "leaf"), (170, 150, 45, "leaf"), (110, 210, 48, "leaf_dark")):
        s.circle(cx, cy, r, p[c])
    for cx, cy in ((80, 110), (140, 95), (175, 170), (45, 150)):
        s.circle(cx, cy, 12, lighten(p["leaf"], 0.5))
    s.path("M30 280l6 4-6 4-6-4zM190 300l6 4-6 4-6-4z", p["leaf"])


def pine(s):
    p = P["China"]
    s.path("M104 600Q98 470 118 380Q140 300 104 230Q90 190 110 150L122 154Q106 190 120 230Q156 310 132 390Q116 470 128 600z", p["trunk"])
    for cx, cy, rx, ry in ((70, 270, 62, 22), (150, 210, 64, 24), (90, 150, 58, 22), (150, 100, 44, 18), (115, 60, 34, 16)):
        s.ellipse(cx, cy, rx, ry, p["leaf_dark"])
        s.ellipse(cx, cy - 7, rx - 8, ry - 8, p["leaf"])


def oak(s):
    p = P["US"]
    s.path("M98 600Q102 420 100 330Q80 290 60 280L70 270Q94 280 108 300Q124 270 150 262L156 272Q126 290 122 340Q118 450 126 600z", p["trunk"])
    for cx, cy, r, c in ((60, 230, 52, "leaf_dark"), (165, 225, 52, "leaf_dark"), (110, 150, 76, "leaf"), (55, 170, 45, "leaf"), (170, 165, 46, "leaf"), (110, 240, 50, "leaf_dark")):
        s.circle(cx, cy, r, p[c])
    s.circle(88, 118, 22, lighten(p["leaf"], 0.3))


TREES = {"Singapore": palm, "Japan": cherry, "China": pine, "US": oak}


# ------------------------------------------------------------------ clouds


def cloud(s, country):
    tint = {
        "Singapore": ("#ffffff", "#dff3fa"),
        "Japan": ("#fff3f6", "#f0d3e4"),
        "China": ("#fffaf0", "#f8e2c8"),
        "US": ("#ffffff", "#dcebf8"),
        "Eskimo_Ice": ("#c9d9f2", "#9fb6dc"),
    }[country]
    op = 0.75 if country == "Eskimo_Ice" else None
    s.group(opacity=op)
    s.path("M30 130Q0 130 4 104Q10 80 40 84Q44 46 86 46Q104 12 148 16Q196 18 208 58Q230 36 260 50Q292 64 286 92Q318 96 316 118Q314 134 290 134H30z", tint[1])
    s.path("M34 118Q10 116 14 98Q20 80 44 86Q50 54 88 54Q108 22 148 26Q190 28 200 66Q226 44 254 58Q282 72 276 98Q304 100 302 114Q298 122 286 122H34z", tint[0])
    s.end()


# ------------------------------------------------------------------ build


# How far the top of a piece stands above its position, in world units.  With the
# themes' heights (landmarks -6..-5, back buildings -7.5..-6.5, buildings
# -8.5..-7.5) the skyline steps up toward the back and the landmarks rise well
# above it, while every piece's foot stays below the bottom of the view.
TOP_ABOVE_PIVOT = {"Landmark": 11.5}


def entry(path, w, h, kind="Building"):
    top = TOP_ABOVE_PIVOT.get(kind, h / PPU / 2)
    return {"kind": "backdrop", "file": rel(path), "size": [r4(w / PPU), r4(h / PPU)], "pivot": [0.5, r4(top / (h / PPU))]}


def build(manifest):
    for country in COUNTRIES:
        folder = os.path.join(SPRITES, "backdrop", country)
        for i, v in enumerate("abc"):
            s = landmarks.draw(country, i)
            path = os.path.join(folder, f"Landmark_{v}.svg")
            s.save(path)
            manifest[f"backdrop/{country}/Landmark/{v}"] = entry(path, s.width, s.height, "Landmark")
        for v, w in (("a", 240), ("b", 180)):
            s = Svg(w, BUILDING_H)
            near_building(s, country, v, Tone(country, "Building"))
            path = os.path.join(folder, f"Building_{v}.svg")
            s.save(path)
            manifest[f"backdrop/{country}/Building/{v}"] = entry(path, w, BUILDING_H)
        s = Svg(300, BACK_H)
        back_building(s, country, Tone(country, "BackBuilding"))
        path = os.path.join(folder, "BackBuilding_a.svg")
        s.save(path)
        manifest[f"backdrop/{country}/BackBuilding/a"] = entry(path, 300, BACK_H)
        s = Svg(CLOUD_W, CLOUD_H)
        cloud(s, country)
        path = os.path.join(folder, "Cloud_a.svg")
        s.save(path)
        manifest[f"backdrop/{country}/Cloud/a"] = entry(path, CLOUD_W, CLOUD_H)
        if country in TREES:
            s = Svg(TREE_W, TREE_H)
            TREES[country](s)
            path = os.path.join(folder, "Tree_a.svg")
            s.save(path)
            manifest[f"backdrop/{country}/Tree/a"] = entry(path, TREE_W, TREE_H)
