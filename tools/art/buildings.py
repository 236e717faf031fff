"""Jump buildings: five countries x four widths x two variants.

A building is `cols` world units wide and 20 tall (drawn at 100 px per unit).
The walkable roof is a flat line ROOF_Y pixels below the top of the picture;
everything above it is small decoration.  The building's position (its pivot)
lies ROOF_ABOVE_PIVOT units below the roof, so the level data's heights
(-10 .. 2) put roofs between -3 and 9 while the facade still reaches below the
bottom of the view.  Facades are drawn with dashed strokes (one stroke draws a
whole column of windows), which keeps the files small.
"""

import os

from common import PPU, SPRITES, r4, rel, rng
from palette import P
from svg import Svg, arch_path, darken, lighten, mix, num, rect_path

H = 2000
ROOF_Y = 60
ROOF_ABOVE_PIVOT = 7.0
FLOOR = 70
WIDTHS = {"tile_1_column": 1, "tile_2_column": 2, "tile_3_column": 3, "tile_4_column": 4}

# Colour the lower floors fade into, per country.
BASE = {
    "Singapore": "#5d98ad",
    "Japan": "#2b2452",
    "China": "#8a3a32",
    "US": "#4a6a93",
    "Eskimo_Ice": "#2b6a8c",
}


def pivot_fraction():
    return (ROOF_Y + ROOF_ABOVE_PIVOT * PPU) / H


def collider(cols):
    """Box from the roof line to the bottom, relative to the pivot (world units, y up)."""
    height = (H - ROOF_Y) / PPU
    centre = ROOF_ABOVE_PIVOT - height / 2
    return {"size": [cols, r4(height)], "offset": [0, r4(centre)]}


# ------------------------------------------------------------------ facade helpers


def vcols(s, xs, y0, width, dash, gap, colour, y1=None, **kw):
    """Columns of equal rectangles: one dashed vertical stroke per x, from y0 to y1 (default: the bottom)."""
    y1 = s.height if y1 is None else y1
    d = "".join(f"M{num(x)} {num(y0)}V{num(y1)}" for x in xs)
    if gap > 0.1:
        kw["stroke_dasharray"] = f"{num(dash)} {num(gap)}"
    s.path(d, "none", stroke=colour, stroke_width=width, **kw)


def hbands(s, x0, x1, y0, thick, step, colour, y1=None, **kw):
    """Horizontal bands across [x0, x1] every `step` pixels."""
    vcols(s, [(x0 + x1) / 2], y0, x1 - x0, thick, step - thick, colour, y1=y1, **kw)


def lit(s, xs, y0, width, height, rnd, share, colour, step=FLOOR):
    """Randomly lit windows over the columns `xs`, one dashed stroke per column."""
    d = []
    for x in xs:
        rows = [i for i in range(int((H - y0) / step)) if rnd.random() < share]
        if not rows:
            continue
        dashes = []
        for a, b in zip(rows, rows[1:] + [rows[-1] + 200]):
            dashes += [height, (b - a) * step - height]
        s.path(
            f"M{num(x)} {num(y0 + rows[0] * step)}V{H}",
            "none",
            stroke=colour,
            stroke_width=width,
            stroke_dasharray=" ".join(num(v) for v in dashes),
        )
    return d


def arch_cols(s, xs, y_top, width, height, step, colour, sill, sill_h, x0, x1):
    """Round-topped windows: round-capped dashes whose lower caps hide under a sill band."""
    r = width / 2
    length = height - r
    vcols(s, xs, y_top + r, width, length, step - length, colour, stroke_linecap="round")
    hbands(s, x0, x1, y_top + height, sill_h, step, sill)


def window_xs(cols, offsets):
    return [c * 100 + o for c in range(cols) for o in offsets]


def facade(s, cols, wall, shade, inset=6):
    W = cols * 100
    s.rect(inset, ROOF_Y, W - 2 * inset, H - ROOF_Y, wall)
    s.rect(W - inset - 14, ROOF_Y, 14, H - ROOF_Y, shade)


def fade(s, cols, country):
    W = cols * 100
    g = s.linear([(0, BASE[country], 0), (1, BASE[country], 0.9)])
    s.rect(0, 600, W, H - 600, g)


# ------------------------------------------------------------------ Singapore


def singapore(s, cols, variant, rnd):
    p = P["Singapore"]
    W = cols * 100
    accent = p["accents"][(cols + (0 if variant == "a" else 2)) % 4]
    if variant == "a":
        # Public housing block: cream walls, coloured stripe, balcony ledges.
        facade(s, cols, p["wall"], p["wall_shade"])
        s.rect(6, ROOF_Y, 16, H - ROOF_Y, accent)
        hbands(s, 6, W - 6, ROOF_Y + 78, 6, FLOOR, p["wall_shade"])
        vcols(s, window_xs(cols, [42, 74]), ROOF_Y + 34, 24, 34, FLOOR - 34, p["window"])
        lit(s, window_xs(cols, [42, 74]), ROOF_Y + 34, 24, 34, rnd, 0.3, p["lit"])
        # rooftop garden
        n = cols * 2
        for i in range(n):
            x = 14 + i * (W - 28) / max(1, n - 1)
            s.circle(x, ROOF_Y - 4, 12, p["leaf_dark"] if i % 2 else p["leaf"])
        if cols >= 2:
            for x in (24, W - 24):
                s.rect(x - 3, ROOF_Y - 38, 6, 30, p["trunk"])
                s.circle(x, ROOF_Y - 42, 17, p["leaf"])
                s.circle(x + 6, ROOF_Y - 48, 8, lighten(p["leaf"], 0.3))
        s.rect(0, ROOF_Y, W, 16, accent)
        s.rect(0, ROOF_Y, W, 5, lighten(accent, 0.45))
    else:
        # Glass tower with white frames and a sky garden on the roof.
        facade(s, cols, p["glass"], p["glass_dark"])
        vcols(s, window_xs(cols, [31, 71]), ROOF_Y + 30, 38, 56, FLOOR - 56, lighten(p["glass"], 0.18))
        lit(s, window_xs(cols, [31, 71]), ROOF_Y + 30, 38, 56, rnd, 0.15, lighten(p["glass"], 0.5))
        hbands(s, 6, W - 6, ROOF_Y + 30 + FLOOR * 5 - 12, 10, FLOOR * 5, "#ffffff")
        glint = "".join(f"M{num(c * 100 + 14)} {num(y + 44)}l18 -18v10l-18 18z" for c in range(cols) for y in range(ROOF_Y + 30, 900, FLOOR * 3))
        s.path(glint, "#ffffff", opacity=0.45)
        # rooftop railing and palms
        s.path(
            f"M8 {ROOF_Y - 8}H{W - 8}",
            "none",
            stroke="#ffffff",
            stroke_width=16,
            stroke_dasharray="3 13",
            opacity=0.8,
        )
        s.rect(6, ROOF_Y - 18, W - 12, 3, "#ffffff", opacity=0.8)
        for i in range(cols):
            x = 50 + i * 100
            s.path(f"M{x - 3} {ROOF_Y}l3 -34l3 34z", p["trunk"])
            for dx, dy, c in ((-13, 2, "leaf"), (13, 2, "leaf"), (-8, -6, "leaf_dark"), (8, -6, "leaf_dark")):
                s.ellipse(x + dx, ROOF_Y - 36 + dy, 14, 5, p[c])
        s.rect(0, ROOF_Y, W, 14, "#ffffff")
        s.rect(0, ROOF_Y + 14, W, 6, accent)


# ------------------------------------------------------------------ Japan


def eave(s, x0, x1, y, depth, colour, lift):
    """A roof eave whose ends sweep upward."""
    s.path(
        f"M{num(x0)} {num(y - lift)}Q{num(x0 + 14)} {num(y + 2)} {num(x0 + 34)} {num(y)}"
        f"H{num(x1 - 34)}Q{num(x1 - 14)} {num(y + 2)} {num(x1)} {num(y - lift)}"
        f"L{num(x1 - 8)} {num(y + depth)}H{num(x0 + 8)}z",
        colour,
    )


def japan(s, cols, variant, rnd):
    p = P["Japan"]
    W = cols * 100
    neon = p["accents"][(cols + (1 if variant == "b" else 0)) % 4]
    if variant == "a":
        # Neon-lit city block.
        facade(s, cols, p["wall"], p["wall_shade"])
        vcols(s, window_xs(cols, [30, 72]), ROOF_Y + 40, 28, 30, FLOOR - 30, p["window"])
        lit(s, window_xs(cols, [30, 72]), ROOF_Y + 40, 28, 30, rnd, 0.45, p["lit"])
        # vertical sign with glyph bars
        sx = 8 if cols == 1 else 30
        s.rect(sx, ROOF_Y + 28, 26, 300, p["wall_shade"], rx=4)
        s.rect(sx + 2, ROOF_Y + 30, 22, 296, "none", rx=3, stroke=neon, stroke_width=3)
        g = lighten(neon, 0.35)
        vcols(s, [sx + 13], ROOF_Y + 44, 12, 6, 40, g, y1=ROOF_Y + 320)
        vcols(s, [sx + 13], ROOF_Y + 52, 6, 18, 28, g, y1=ROOF_Y + 320)
        if cols >= 2:
            # horizontal sign strip
            bw = 100 if cols > 2 else 44
            bx = W - bw - 20 if cols > 2 else 48
            s.rect(bx, ROOF_Y + 90, bw, 26, p["wall_shade"], rx=4)
            s.path(
                f"M{bx + 6} {ROOF_Y + 103}H{bx + bw - 4}",
                "none",
                stroke=p["accents"][(cols + 1) % 4],
                stroke_width=10,
                stroke_dasharray="8 6",
            )
            # rooftop billboard
            bw = 46 if cols == 2 else 76
            bx = W - bw - 16
            s.path(
                f"M{bx + 4} {ROOF_Y - 8}H{bx + bw - 4}",
                "none",
                stroke=darken(p["eave"], 0.2),
                stroke_width=16,
                stroke_dasharray="3 11",
            )
            s.rect(bx, ROOF_Y - 50, bw, 34, darken(p["wall"], 0.25), rx=3)
            s.rect(bx + 4, ROOF_Y - 46, bw - 8, 26, p["accents"][(cols + 2) % 4], rx=2)
            s.circle(bx + 16, ROOF_Y - 33, 7, "#ffffff", opacity=0.85)
        else:
            s.rect(70, ROOF_Y - 44, 3, 44, darken(p["eave"], 0.2))
            s.circle(71.5, ROOF_Y - 46, 4, p["red"])
        s.rect(0, ROOF_Y, W, 12, darken(p["wall"], 0.3))
        s.rect(0, ROOF_Y, W, 3, neon)
    else:
        # Plaster and timber tower with tiled eaves every few floors.
        facade(s, cols, p["plaster"], "#dcd3c4", inset=10)
        vcols(s, window_xs(cols, [13, 87]), ROOF_Y, 6, H, 0, p["timber"])
        vcols(s, window_xs(cols, [35, 65]), ROOF_Y + 40, 22, 36, FLOOR - 36, p["timber"])
        lit(s, window_xs(cols, [35, 65]), ROOF_Y + 40, 22, 36, rnd, 0.25, p["lit"])
        vcols(s, window_xs(cols, [35, 65]), ROOF_Y + 40, 2, 36, FLOOR - 36, p["plaster"], opacity=0.7)
        for y in range(ROOF_Y + FLOOR * 3, 1500, FLOOR * 3):
            eave(s, 0, W, y, 16, p["eave"], 10)
            s.rect(10, y + 16, W - 20, 4, darken(p["eave"], 0.25))
        # the top eave is the roof, its corners lifting a little
        swept_roof(s, W, p["eave"], p["accents"][2], depth=20, lift=14)
        s.rect(0, ROOF_Y, W, 18, p["eave"])
        s.rect(0, ROOF_Y, W, 4, lighten(p["eave"], 0.35))
        s.rect(8, ROOF_Y + 18, W - 16, 5, p["red"])


# ------------------------------------------------------------------ China


def swept_roof(s, W, colour, tip, y=ROOF_Y, depth=22, lift=22):
    """A solid roof band, flat on top, whose corners sweep up into tips."""
    s.path(
        f"M16 {num(y)}H{num(W - 16)}Q{num(W - 4)} {num(y)} {num(W - 1)} {num(y - lift)}"
        f"Q{num(W - 2)} {num(y + depth * 0.6)} {num(W - 10)} {num(y + depth)}H10"
        f"Q2 {num(y + depth * 0.6)} 1 {num(y - lift)}Q4 {num(y)} 16 {num(y)}z",
        colour,
    )
    if tip:
        s.circle(5, y - lift, 5, tip)
        s.circle(W - 5, y - lift, 5, tip)


def china(s, cols, variant, rnd):
    p = P["China"]
    W = cols * 100
    if variant == "a":
        facade(s, cols, p["wall"], p["wall_shade"], inset=10)
        xs = window_xs(cols, [33, 67])
        vcols(s, xs, ROOF_Y + 41, 28, 40, FLOOR - 40, p["gold"])
        vcols(s, xs, ROOF_Y + 44, 22, 34, FLOOR - 34, p["window"])
        lit(s, xs, ROOF_Y + 44, 22, 34, rnd, 0.35, p["lit"])
        vcols(s, xs, ROOF_Y + 44, 2, 34, FLOOR - 34, p["gold"], opacity=0.8)
        hbands(s, 20, W - 20, ROOF_Y + 60, 2, FLOOR, p["gold"], opacity=0.8)
        for y in range(ROOF_Y + FLOOR * 4, 1500, FLOOR * 4):
            swept_roof(s, W, p["roof_tile"], p["gold"], y=y - 6, depth=16, lift=12)
        swept_roof(s, W, p["roof_tile"], p["gold"])
        s.rect(0, ROOF_Y, W, 8, p["gold"])
        for c in range(cols + 1):
            x = min(max(16, c * 100), W - 16)
            s.rect(x - 1, ROOF_Y + 22, 2, 10, p["gold"])
            s.ellipse(x, ROOF_Y + 42, 9, 11, "#e63a2e")
            s.rect(x - 5, ROOF_Y + 30, 10, 3, p["gold"])
            s.rect(x - 5, ROOF_Y + 52, 10, 3, p["gold"])
    else:
        facade(s, cols, p["stone"], "#dccdb1", inset=10)
        win = darken(p["jade"], 0.35)
        # arched windows standing on gold sills
        xs = window_xs(cols, [39, 63])
        arch_cols(s, xs, ROOF_Y + 44, 18, 30, FLOOR, win, p["gold"], 10, 10, W - 10)
        lit(s, xs, ROOF_Y + 56, 12, 18, rnd, 0.3, p["lit"])
        vcols(s, window_xs(cols, [14, 86]), ROOF_Y, 8, H, 0, p["wall"])
        hbands(s, 10, W - 10, ROOF_Y + 32, 6, FLOOR * 2, p["gold"], opacity=0.9)
        for y in range(ROOF_Y + FLOOR * 5, 1500, FLOOR * 5):
            swept_roof(s, W, p["jade"], p["gold"], y=y - 4, depth=14, lift=10)
        swept_roof(s, W, p["jade"], p["gold"])
        s.rect(0, ROOF_Y, W, 7, p["gold"])
        s.rect(8, ROOF_Y + 22, W - 16, 6, p["wall"])


# ------------------------------------------------------------------ US


def water_tower(s, x, w, wood, dark):
    """A wooden water tank on legs standing on the roof (at most 58 px tall)."""
    y = ROOF_Y
    s.path(f"M{num(x + 6)} {y}l6 -20h2l-4 20zM{num(x + w - 6)} {y}l-6 -20h-2l4 20z", dark)
    s.rect(x + 4, y - 46, w - 8, 28, wood, rx=3)
    hbands(s, x + 4, x + w - 4, y - 40, 2, 9, dark, y1=y - 18)
    s.poly([(x + 1, y - 45), (x + w / 2, y - 58), (x + w - 1, y - 45)], dark)


def us(s, cols, variant, rnd):
    p = P["US"]
    W = cols * 100
    if variant == "a":
        facade(s, cols, p["brick"], p["brick_dark"])
        hbands(s, 6, W - 6, ROOF_Y + 20, 2, 14, p["brick_dark"], opacity=0.35)
        xs = window_xs(cols, [31, 69])
        vcols(s, xs, ROOF_Y + 34, 34, 6, FLOOR - 6, p["stone"])
        vcols(s, xs, ROOF_Y + 76, 32, 4, FLOOR - 4, p["stone"])
        vcols(s, xs, ROOF_Y + 40, 26, 36, FLOOR - 36, p["window"])
        lit(s, xs, ROOF_Y + 40, 26, 36, rnd, 0.3, p["lit"])
        vcols(s, xs, ROOF_Y + 57, 26, 2, FLOOR - 2, p["stone"], opacity=0.8)
        if cols >= 2:
            water_tower(s, 14, 44, p["wood"], darken(p["wood"], 0.35))
        else:
            s.rect(60, ROOF_Y - 22, 26, 22, p["steel"], rx=2)
            s.rect(64, ROOF_Y - 18, 18, 3, lighten(p["steel"], 0.4))
        s.rect(0, ROOF_Y, W, 16, p["stone"])
        s.path(f"M4 {ROOF_Y + 19}H{W}", "none", stroke=p["stone"], stroke_width=6, stroke_dasharray="6 4")
        s.rect(0, ROOF_Y + 10, W, 3, darken(p["stone"], 0.15))
    else:
        facade(s, cols, p["glass"], p["glass_dark"])
        xs_lit = window_xs(cols, [17, 47, 81])
        lit(s, xs_lit, ROOF_Y + 40, 22, 50, rnd, 0.18, lighten(p["glass"], 0.45))
        vcols(s, window_xs(cols, [32, 66]), ROOF_Y, 4, H, 0, p["steel"])
        hbands(s, 6, W - 6, ROOF_Y + 30, 8, FLOOR, p["steel"], opacity=0.85)
        glint = "".join(f"M{num(c * 100 + 10)} {num(y + 56)}l40 -40v14l-40 40z" for c in range(cols) for y in range(ROOF_Y + 100, 1000, FLOOR * 4))
        s.path(glint, "#ffffff", opacity=0.35)
        if cols >= 3:
            water_tower(s, W - 64, 44, p["wood"], darken(p["wood"], 0.35))
        # rooftop unit and an antenna with a warning light
        s.rect(14, ROOF_Y - 18, 30, 18, lighten(p["steel"], 0.25), rx=2)
        s.rect(18, ROOF_Y - 14, 22, 3, p["steel"])
        ax = W - 20 if cols < 3 else W / 2
        s.rect(ax - 2, ROOF_Y - 52, 4, 52, p["steel"])
        s.circle(ax, ROOF_Y - 54, 5, "#ff4d4d")
        s.rect(0, ROOF_Y, W, 14, p["steel"])
        s.rect(0, ROOF_Y, W, 4, lighten(p["steel"], 0.5))


# ------------------------------------------------------------------ Eskimo_Ice


def snow_cap(s, W, p, rnd):
    """White roof slab whose lower edge drips; icicles hang beneath it."""
    y = ROOF_Y
    drips = []
    x = 0
    while x < W - 8:
        w = min(rnd.uniform(16, 30), W - x)
        drips.append((x, x + w, rnd.uniform(8, 20)))
        x += w
    d = f"M0 {y + 6}Q0 {y} 6 {y}H{num(W - 6)}Q{num(W)} {y} {num(W)} {y + 6}V{y + 22}"
    for x0, x1, depth in reversed(drips):
        d += f"Q{num((x0 + x1) / 2)} {num(y + 22 + depth)} {num(x0)} {y + 22}"
    d += "z"
    icicles = "".join(
        f"M{num(x0 + 6)} {y + 22}l4 {num(depth + 10)}l4 {num(-(depth + 10))}z"
        for i, (x0, x1, depth) in enumerate(drips)
        if i % 2 == 1 and x1 - x0 > 18
    )
    if icicles:
        s.path(icicles, lighten(p["ice_line"], 0.3), opacity=0.9)
    s.path(d, p["snow"])
    s.rect(6, y + 3, W - 12, 3, "#ffffff")


def ice_blocks(s, W, line):
    """Staggered block seams of an ice wall."""
    hbands(s, 6, W - 6, ROOF_Y + 20, 3, 35, line)
    even = [x for x in range(31, W - 6, 50)]
    odd = [x for x in range(56, W - 6, 50)]
    if even:
        vcols(s, even, ROOF_Y + 20, 3, 35, 35, line)
    if odd:
        vcols(s, odd, ROOF_Y + 55, 3, 35, 35, line)


def eskimo(s, cols, variant, rnd):
    p = P["Eskimo_Ice"]
    W = cols * 100
    if variant == "a":
        facade(s, cols, p["ice"], p["ice_dark"])
        ice_blocks(s, W, p["ice_line"])
        xs = window_xs(cols, [50])
        arch_cols(s, xs, ROOF_Y + 50, 32, 44, FLOOR * 2, p["window"], p["snow"], 18, 6, W - 6)
        lit(s, xs, ROOF_Y + 64, 20, 26, rnd, 0.55, p["lit"], step=FLOOR * 2)
        if cols >= 2:
            s.ellipse(24, ROOF_Y - 6, 20, 12, p["snow"])
            s.ellipse(W - 28, ROOF_Y - 6, 24, 14, p["snow"])
        snow_cap(s, W, p, rnd)
    else:
        facade(s, cols, p["ice_dark"], p["ice_deep"])
        ice_blocks(s, W, lighten(p["ice_dark"], 0.35))
        xs = window_xs(cols, [32, 68])
        arch_cols(s, xs, ROOF_Y + 46, 20, 28, FLOOR, p["window"], p["snow"], 11, 6, W - 6)
        lit(s, xs, ROOF_Y + 56, 12, 14, rnd, 0.4, p["lit"])
        # igloo dome on the roof
        gx = 18 if cols >= 2 else 14
        gw = 64 if cols >= 2 else 54
        gh = 44 if cols >= 2 else 38
        s.path(f"M{gx} {ROOF_Y}a{num(gw / 2)} {gh} 0 0 1 {gw} 0z", p["snow"])
        seams = "".join(
            rect_path(gx + gw * (0.1 + i * 0.1), ROOF_Y - gh * (i + 1) / 4, gw * (0.8 - i * 0.2), 2) for i in range(3)
        )
        s.path(seams, p["snow_shade"])
        s.path(f"M{num(gx + gw * 0.6)} {ROOF_Y}v-10a8 8 0 0 1 16 0v10z", p["window"])
        snow_cap(s, W, p, rnd)


STYLES = {"Singapore": singapore, "Japan": japan, "China": china, "US": us, "Eskimo_Ice": eskimo}


def build(manifest):
    for country, draw in STYLES.items():
        for wname, cols in WIDTHS.items():
            for variant in ("a", "b"):
                s = Svg(cols * 100, H)
                draw(s, cols, variant, rng("building", country, cols, variant))
                fade(s, cols, country)
                path = os.path.join(SPRITES, "buildings", country, f"{wname}_{variant}.svg")
                s.save(path)
                manifest[f"building/{country}/{wname}/{variant}"] = {
                    "kind": "building",
                    "file": rel(path),
                    "size": [cols, H / PPU],
                    "pivot": [0.5, r4(pivot_fraction())],
                    "roof_line": r4(ROOF_Y / H),
                    "roof_above_pivot": ROOF_ABOVE_PIVOT,
                    "collider": collider(cols),
                }
