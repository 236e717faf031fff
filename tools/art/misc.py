"""Finish flag, ground strip and the particle sprites (white, to be tinted)."""

import math
import os

from common import SPRITES, r4, rel
from svg import Svg, num, star_points

INK = "#2b2840"


def flag():
    """Chequered finish flag on a pole; the pivot is the foot of the pole."""
    w, h = 90, 160
    s = Svg(w, h)
    s.out_scale = 2
    s.ellipse(13, 158, 12, 3, INK, opacity=0.25)
    s.rect(9, 8, 8, 152, "#e9edf2", rx=3, stroke=INK, stroke_width=2)

    def cloth(u, v):
        """Point of the waving cloth at (u, v) in [0, 1]^2."""
        x = 17 + u * 68
        y = 14 + v * 50 + math.sin(u * math.pi * 1.6) * 6 + u * 6
        return x, y

    edge = [cloth(u / 10, 0) for u in range(11)] + [cloth(1 - u / 10, 1) for u in range(11)]
    s.path("M" + "L".join(f"{num(x)} {num(y)}" for x, y in edge) + "z", "#ffffff", stroke=INK, stroke_width=2.5, stroke_linejoin="round")
    d = ""
    n_u, n_v = 5, 4
    for i in range(n_u):
        for j in range(n_v):
            if (i + j) % 2:
                continue
            q = [cloth(i / n_u, j / n_v), cloth((i + 1) / n_u, j / n_v), cloth((i + 1) / n_u, (j + 1) / n_v), cloth(i / n_u, (j + 1) / n_v)]
            d += "M" + "L".join(f"{num(x)} {num(y)}" for x, y in q) + "z"
    s.path(d, INK)
    s.circle(13, 8, 7, "#ffd23f", stroke=INK, stroke_width=2)
    return s, {"size": [0.9, 1.6], "pivot": [r4(13 / w), 1.0]}


def ground():
    """A street strip made only of horizontal bands, so it stretches to any width."""
    s = Svg(100, 100)
    s.rect(0, 0, 100, 100, "#4a5160")
    s.rect(0, 0, 100, 14, "#d5dae2")
    s.rect(0, 14, 100, 6, "#9aa3b2")
    s.rect(0, 46, 100, 4, "#5a6272")
    s.rect(0, 80, 100, 20, "#3d4352")
    return s, {"size": [1, 1], "pivot": [0.5, 0.5]}


def particle(kind):
    s = Svg(100, 100)
    s.out_scale = 1.28
    if kind == "puff":
        g = s.radial([(0, "#ffffff", 1), (0.55, "#ffffff", 0.8), (1, "#ffffff", 0)])
        s.circle(50, 50, 50, g)
    elif kind == "dust":
        for cx, cy, r in ((34, 58, 24), (62, 56, 26), (48, 38, 24), (50, 62, 22)):
            s.circle(cx, cy, r, "#ffffff")
    elif kind == "trail_dot":
        g = s.radial([(0, "#ffffff", 1), (0.4, "#ffffff", 0.9), (1, "#ffffff", 0)])
        s.circle(50, 50, 50, g)
    elif kind == "spark":
        g = s.radial([(0, "#ffffff", 0.6), (1, "#ffffff", 0)])
        s.circle(50, 50, 36, g)
        s.path("M50 2Q54 46 98 50Q54 54 50 98Q46 54 2 50Q46 46 50 2z", "#ffffff")
    elif kind == "star":
        s.poly(star_points(50, 53, 46, 20), "#ffffff", stroke="#ffffff", stroke_width=6, stroke_linejoin="round")
    elif kind == "ring":
        s.circle(50, 50, 40, "none", stroke="#ffffff", stroke_width=18, opacity=0.3)
        s.circle(50, 50, 40, "none", stroke="#ffffff", stroke_width=7)
    return s, {"size": [1, 1], "pivot": [0.5, 0.5]}


PARTICLES = ["puff", "dust", "trail_dot", "spark", "star", "ring"]


def build(manifest):
    s, meta = flag()
    path = os.path.join(SPRITES, "flag.svg")
    s.save(path)
    manifest["flag"] = {"kind": "flag", "file": rel(path), **meta}
    s, meta = ground()
    path = os.path.join(SPRITES, "ground.svg")
    s.save(path)
    manifest["ground"] = {"kind": "ground", "file": rel(path), **meta}
    for kind in PARTICLES:
        s, meta = particle(kind)
        path = os.path.join(SPRITES, "particles", f"{kind}.svg")
        s.save(path)
        manifest[f"particle/{kind}"] = {"kind": "particle", "file": rel(path), **meta}
