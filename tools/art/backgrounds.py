"""Portrait background pictures (1080 x 1920), one per country: the sky, its
sun, moon or aurora, and the faintest far silhouettes near the horizon."""

import math
import os

from common import SPRITES, rel, rng
from palette import COUNTRIES, LAYER_HAZE, P
from svg import Svg, lighten, mix, num

W, H = 1080, 1920
HORIZON = 930  # top of the far silhouettes, about 1.3 world units above the view's middle


def far(country, amount=LAYER_HAZE["Far"]):
    p = P[country]
    return mix(p["silhouette"], p["haze"], amount)


def profile(points, bottom=H):
    return "M" + "L".join(f"{num(x)} {num(y)}" for x, y in points) + f"L{W} {bottom}L0 {bottom}z"


def skyline(r, base_y, min_h, max_h, min_w=40, max_w=110, spires=0.2):
    pts = [(0, base_y)]
    x = 0
    while x < W:
        w = r.uniform(min_w, max_w)
        top = base_y - r.uniform(min_h, max_h)
        pts += [(x, top), (x + w, top)] if r.random() > spires else [(x, top), (x + w / 2 - 4, top), (x + w / 2, top - 60), (x + w / 2 + 4, top), (x + w, top)]
        x += w
    pts.append((W, base_y))
    return profile(pts)


def circle_cross(c1, r1, c2, r2):
    """The two crossing points of two circles."""
    (ax, ay), (bx, by) = c1, c2
    d = math.hypot(bx - ax, by - ay)
    a = (r1 * r1 - r2 * r2 + d * d) / (2 * d)
    h = math.sqrt(r1 * r1 - a * a)
    mx, my = ax + a * (bx - ax) / d, ay + a * (by - ay) / d
    return (mx + h * (by - ay) / d, my - h * (bx - ax) / d), (mx - h * (by - ay) / d, my + h * (bx - ax) / d)


def sky(s, p, mid=55):
    g = s.linear([(0, p["sky_top"]), (mid / 100, p["sky_mid"]), (1, p["sky_bottom"])])
    s.rect(0, 0, W, H, g)


def glow_sun(s, x, y, r, colour, halo):
    g = s.radial([(0, halo, 0.55), (0.45, halo, 0.18), (1, halo, 0)])
    s.circle(x, y, r * 4, g)
    s.circle(x, y, r, colour)


def soft_band(s, y, h, colour, op):
    s.path(f"M-40 {y}Q270 {y - h} 540 {y}T1120 {y}Q810 {y + h * 0.8} 540 {y + h * 0.4}T-40 {y}z", colour, opacity=op)


def singapore(s, r):
    p = P["Singapore"]
    sky(s, p)
    glow_sun(s, 800, 330, 80, p["sun"], "#ffffff")
    soft_band(s, 560, 40, "#ffffff", 0.35)
    soft_band(s, 760, 30, "#ffffff", 0.3)
    s.path(skyline(r, HORIZON + 120, 40, 220), far("Singapore"))
    s.path(profile([(0, HORIZON + 170), (300, HORIZON + 120), (700, HORIZON + 160), (W, HORIZON + 110)]), far("Singapore", 0.7))
    s.rect(0, HORIZON + 330, W, H, mix(p["silhouette"], p["haze"], 0.6))


def japan(s, r):
    p = P["Japan"]
    sky(s, p, 60)
    glow_sun(s, 300, 640, 150, p["sun"], "#ffd0b0")
    soft_band(s, 520, 30, "#ffd6e6", 0.35)
    soft_band(s, 700, 26, "#ffd6e6", 0.3)
    s.path(profile([(0, HORIZON + 60), (160, HORIZON - 40), (330, HORIZON + 30), (560, HORIZON - 80), (760, HORIZON + 20), (900, HORIZON - 30), (W, HORIZON + 40)]), far("Japan"))
    s.path(skyline(r, HORIZON + 200, 30, 150, spires=0.15), far("Japan", 0.7))
    s.rect(0, HORIZON + 360, W, H, mix(p["silhouette"], p["haze"], 0.55))
    for x, y in ((640, 420), (690, 450), (600, 470)):
        s.path(f"M{x - 16} {y}q8 -8 16 0q8 -8 16 0", "none", stroke="#5b4b9a", stroke_width=4, stroke_linecap="round", opacity=0.5)


def china(s, r):
    p = P["China"]
    sky(s, p, 50)
    glow_sun(s, 760, 520, 100, p["sun"], "#ffffff")
    soft_band(s, 680, 34, "#ffffff", 0.35)

    def peaks(base_y, heights, colour):
        d = f"M0 {base_y}"
        x = 0
        for h, w in heights:
            d += f"Q{num(x + w * 0.05)} {num(base_y - h)} {num(x + w * 0.5)} {num(base_y - h)}Q{num(x + w * 0.95)} {num(base_y - h)} {num(x + w)} {num(base_y)}"
            x += w
        s.path(d + f"L{W} {H}L0 {H}z", colour)

    peaks(HORIZON + 80, [(220, 180), (320, 160), (180, 200), (380, 170), (240, 190), (300, 180)], far("China"))
    peaks(HORIZON + 240, [(200, 220), (140, 200), (260, 180), (160, 240), (220, 240)], far("China", 0.68))
    s.rect(0, HORIZON + 400, W, H, mix(p["silhouette"], p["haze"], 0.55))


def us(s, r):
    p = P["US"]
    sky(s, p)
    glow_sun(s, 260, 300, 80, p["sun"], "#ffffff")
    soft_band(s, 600, 36, "#ffffff", 0.4)
    soft_band(s, 820, 28, "#ffffff", 0.3)
    s.path(skyline(r, HORIZON + 140, 60, 300, 36, 90, spires=0.3), far("US"))
    s.path(skyline(r, HORIZON + 260, 30, 150, 50, 120, spires=0.1), far("US", 0.7))
    s.rect(0, HORIZON + 420, W, H, mix(p["silhouette"], p["haze"], 0.6))


def eskimo(s, r):
    p = P["Eskimo_Ice"]
    sky(s, p, 55)
    stars = "".join(
        f"M{num(x)} {num(y)}m-{num(rr)} 0a{num(rr)} {num(rr)} 0 1 0 {num(2 * rr)} 0a{num(rr)} {num(rr)} 0 1 0 -{num(2 * rr)} 0z"
        for x, y, rr in ((r.uniform(0, W), r.uniform(0, 900) ** 1.0, r.uniform(1.5, 4)) for _ in range(60))
    )
    s.path(stars, "#ffffff", opacity=0.8)
    for y, amp, thick, phase, a, b, op in (
        (300, 70, 190, 0.0, p["aurora_a"], p["aurora_b"], 0.75),
        (520, 50, 130, 2.0, p["aurora_a"], p["aurora_b"], 0.45),
    ):
        g = s.linear([(0, b, 0), (0.45, b, 0.35), (0.78, a, 0.85), (0.9, lighten(a, 0.5), 0.9), (1, a, 0)])
        xs = list(range(-40, W + 41, 40))
        top = [(x, y + amp * math.sin(x / 170 + phase)) for x in xs]
        bottom = [(x, ty + thick * (0.75 + 0.25 * math.sin(x / 90 + phase))) for x, ty in top]
        d = "M" + "L".join(f"{num(x)} {num(v)}" for x, v in top + bottom[::-1]) + "z"
        s.path(d, g, opacity=op)
    # crescent moon: the outer circle minus an offset inner one
    s.circle(820, 200, 150, "#ffffff", opacity=0.06)
    (x1, y1), (x2, y2) = circle_cross((820, 200), 80, (860, 172), 70)
    s.path(f"M{num(x1)} {num(y1)}A80 80 0 1 0 {num(x2)} {num(y2)}A70 70 0 0 1 {num(x1)} {num(y1)}z", p["sun"])
    s.path(profile([(0, HORIZON + 60), (140, HORIZON - 60), (220, HORIZON + 10), (420, HORIZON - 120), (560, HORIZON + 20), (700, HORIZON - 40), (860, HORIZON + 40), (980, HORIZON - 70), (W, HORIZON + 10)]), far("Eskimo_Ice", 0.55))
    s.path(profile([(0, HORIZON + 220), (200, HORIZON + 150), (380, HORIZON + 230), (620, HORIZON + 140), (840, HORIZON + 240), (W, HORIZON + 180)]), far("Eskimo_Ice", 0.35))
    s.rect(0, HORIZON + 400, W, H, mix(p["silhouette"], p["haze"], 0.3))


DRAW = {"Singapore": singapore, "Japan": japan, "China": china, "US": us, "Eskimo_Ice": eskimo}


def build(manifest):
    for country in COUNTRIES:
        s = Svg(W, H)
        DRAW[country](s, rng("background", country))
        path = os.path.join(SPRITES, "backgrounds", f"bg_{country}_1.svg")
        s.save(path)
        manifest[f"bg_{country}_1"] = {
            "kind": "background",
            "file": rel(path),
            "size": [11.25, 20],
            "reference_pixels": [W, H],
            "pivot": [0.5, 0.5],
        }
