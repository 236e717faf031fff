"""Contact sheets and a mock game screen for looking at the art.

    python3 tools/art/preview.py OUT_DIR [sheet ...]

Writes SVG sheets into OUT_DIR and, when rsvg-convert is on the PATH, PNGs
beside them.  The sheets nest the sprite files themselves, so what they show is
exactly what is committed.  Not part of the build: a viewing aid only.
"""

import json
import os
import re
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True

from common import ASSETS
from character import POSES
from palette import P
from svg import num

_count = [0]


def load(path):
    """Inner content and size of a sprite, with its ids made unique."""
    text = open(os.path.join(ASSETS, path), encoding="utf-8").read()
    m = re.search(r'viewBox="0 0 ([\d.]+) ([\d.]+)"', text)
    w, h = float(m.group(1)), float(m.group(2))
    inner = text[text.index(">", text.index("<svg")) + 1 : text.rindex("</svg>")]
    _count[0] += 1
    pre = f"p{_count[0]}_"
    inner = inner.replace('id="', f'id="{pre}').replace("url(#", f"url(#{pre}")
    return inner, w, h


def place(path, x, y, w=None, h=None):
    """The sprite drawn into the box (x, y, w, h) of the sheet, keeping its aspect.

    With SKYLEAP_RENDERED=DIR the sheet shows DIR/<path>.png instead, a picture
    rasterised by the game's own SVG loader, to compare the two renderers."""
    inner, vw, vh = load(path)
    if w is None and h is None:
        w, h = vw, vh
    elif w is None:
        w = h * vw / vh
    elif h is None:
        h = w * vh / vw
    rendered = os.environ.get("SKYLEAP_RENDERED")
    if rendered:
        import base64

        with open(os.path.join(rendered, path + ".png"), "rb") as f:
            data = base64.b64encode(f.read()).decode()
        return (
            f'<image x="{num(x)}" y="{num(y)}" width="{num(w)}" height="{num(h)}" '
            f'preserveAspectRatio="none" href="data:image/png;base64,{data}"/>'
        )
    return (
        f'<svg x="{num(x)}" y="{num(y)}" width="{num(w)}" height="{num(h)}" '
        f'viewBox="0 0 {num(vw)} {num(vh)}">{inner}</svg>'
    )


def sheet(w, h, parts, bg="#e9edf2"):
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{num(w)}" height="{num(h)}" '
        f'viewBox="0 0 {num(w)} {num(h)}"><rect width="100%" height="100%" fill="{bg}"/>'
        + "".join(parts)
        + "</svg>"
    )


def manifest():
    with open(os.path.join(ASSETS, "data", "sprites.json"), encoding="utf-8") as f:
        return json.load(f)["sprites"]


COUNTRIES = ["Singapore", "Japan", "China", "US", "Eskimo_Ice"]
WIDTHS = ["tile_1_column", "tile_2_column", "tile_3_column", "tile_4_column"]


def buildings_sheet(country=None, crop=400):
    """Top parts of the jump buildings, one row per country."""
    m = manifest()
    parts = []
    countries = [country] if country else COUNTRIES
    y = 20
    for c in countries:
        x = 20
        for v in ("a", "b"):
            for wname in WIDTHS:
                e = m[f"building/{c}/{wname}/{v}"]
                inner, vw, vh = load(e["file"])
                parts.append(
                    f'<svg x="{x}" y="{y}" width="{num(vw)}" height="{crop}" viewBox="0 0 {num(vw)} {crop}">{inner}</svg>'
                )
                x += vw + 20
        y += crop + 30
    return sheet(x, y, parts)


def backdrop_sheet():
    m = manifest()
    parts = []
    y = 10
    scale = 40
    for c in COUNTRIES:
        x = 10
        for kind, vs in (("Landmark", "abc"), ("BackBuilding", "a"), ("Building", "ab"), ("Tree", "a"), ("Cloud", "a")):
            for v in vs:
                key = f"backdrop/{c}/{kind}/{v}"
                if key not in m:
                    continue
                e = m[key]
                w, h = e["size"]
                hh = min(h, 10) * scale
                inner, vw, vh = load(e["file"])
                parts.append(f'<rect x="{x}" y="{y}" width="{num(w * scale)}" height="{num(hh)}" fill="{P[c]["sky_bottom"]}"/>')
                parts.append(
                    f'<svg x="{x}" y="{y}" width="{num(w * scale)}" height="{num(hh)}" viewBox="0 0 {num(vw)} {num(min(vh, vw * hh / (w * scale)))}">{inner}</svg>'
                )
                x += w * scale + 10
        y += 10 * scale + 10
    return sheet(2000, y, parts)


def landmarks_sheet(scale=30, show=11.5):
    """The top of every landmark over its country's horizon colour."""
    m = manifest()
    parts = []
    y = 10
    width = 0
    for c in COUNTRIES:
        x = 10
        for v in "abc":
            e = m[f"backdrop/{c}/Landmark/{v}"]
            w, h = e["size"]
            inner, vw, vh = load(e["file"])
            parts.append(f'<rect x="{x}" y="{y}" width="{num(w * scale)}" height="{num(show * scale)}" fill="{P[c]["sky_bottom"]}"/>')
            parts.append(
                f'<svg x="{x}" y="{y}" width="{num(w * scale)}" height="{num(show * scale)}" viewBox="0 0 {num(vw)} {num(show * 100)}">{inner}</svg>'
            )
            x += w * scale + 10
        width = max(width, x)
        y += show * scale + 10
    return sheet(width, y, parts)


def scene(country, heights=(-9, -8, -7.2, -8.4), skin="Classic", widths=(2, 1, 2, 2)):
    """A mock 1080x1920 game screen: camera at (5.5, 1), orthographic size 10."""
    m = manifest()
    ppu = 96.0
    cam_x, cam_y = 5.5, 1.0
    view_w, view_h = 11.25, 20.0

    def to_px(wx, wy):
        return ((wx - cam_x + view_w / 2) * ppu, (cam_y + view_h / 2 - wy) * ppu)

    def put(key, wx, wy):
        e = m[key]
        w, h = e["size"]
        px, py = e["pivot"]
        sx, sy = to_px(wx, wy)
        return place(e["file"], sx - px * w * ppu, sy - py * h * ppu, w * ppu, h * ppu)

    parts = [place(m[f"bg_{country}_1"]["file"], 0, 0, 1080, 1920)]
    layout = [
        ("Landmark", 2.5, -5.5, 2, 0.85),
        ("BackBuilding", -3, -7, 0.3, 0.7),
        ("Building", -3, -8, 0.5, 0.5),
        ("Tree", -3, -9.75, 1.5, 0.0),
    ]
    themes = json.load(open(os.path.join(ASSETS, "data", "themes.json"), encoding="utf-8"))
    for kind, first_x, y, gap, _rate in layout:
        x = first_x
        i = 0
        while x < 14:
            vs = [k for k in m if k.startswith(f"backdrop/{country}/{kind}/")]
            if not vs:
                break
            vs.sort()
            key = vs[i % len(vs)]
            e = m[key]
            parts.append(put(key, x + e["size"][0] / 2, y + (0.4 if i % 2 else 0)))
            x += e["size"][0] + gap + (0.4 if i % 3 == 1 else 0)
            i += 1
    for i, (cx, cy) in enumerate(((1.5, 5.5), (8.5, 3.2))):
        key = f"backdrop/{country}/Cloud/a"
        parts.append(put(key, cx, cy))
    # jump buildings, the last one carrying the flag
    x = -0.5
    tops = []
    for i, (cols, hy) in enumerate(zip(widths, heights)):
        v = "ab"[i % 2]
        key = f"building/{country}/tile_{cols}_column/{v}"
        e = m[key]
        cx = x + cols / 2
        parts.append(put(key, cx, hy))
        tops.append((cx, hy + e["roof_above_pivot"]))
        x += cols + 1.5
    fx, fy = tops[-1]
    parts.append(put("flag", fx + 0.3, fy))
    # the character in mid-leap over the first gap, its trail behind it
    cx, top = tops[0]
    origin = (cx + 1.9, top + 2.0)
    for k, (dx, dy, s) in enumerate(((-0.55, -0.5, 0.34), (-0.95, -0.95, 0.26), (-1.3, -1.4, 0.2), (-1.6, -1.85, 0.14))):
        sx, sy = to_px(origin[0] + dx, origin[1] + dy)
        parts.append(place(m["particle/trail_dot"]["file"], sx - s * ppu / 2, sy - s * ppu / 2, s * ppu, s * ppu))
    sx, sy = to_px(cx - 0.2, top + 0.15)
    for k, (dx, s) in enumerate(((-0.35, 0.5), (0.3, 0.42))):
        parts.append(place(m["particle/dust"]["file"], sx + dx * ppu - s * ppu / 2, sy - s * ppu / 2, s * ppu, s * ppu))
    ox, oy = to_px(*origin)
    parts.append(f'<g transform="rotate(-18 {num(ox)} {num(oy)})">')
    for e in sorted((e for e in m.values() if e.get("kind") == "character_part" and e["label"] == skin), key=lambda e: e["order"]):
        move = POSES["Jump"].get(e["category"], {"rotation": 0, "move": [0, 0]})
        w, h = e["size"]
        px, py = e["pivot"]
        sx, sy = to_px(origin[0] + e["offset"][0] + move["move"][0], origin[1] + e["offset"][1] + move["move"][1])
        parts.append(f'<g transform="rotate({-move["rotation"]} {num(sx)} {num(sy)})">')
        parts.append(place(e["file"], sx - px * w * ppu, sy - py * h * ppu, w * ppu, h * ppu))
        parts.append("</g>")
    parts.append("</g>")
    return sheet(1080, 1920, parts)


def character_sheet():
    m = manifest()
    parts = []
    labels = sorted({e["label"] for e in m.values() if e.get("kind") == "character_part"})
    order = json.load(open(os.path.join(ASSETS, "data", "skins.json"), encoding="utf-8"))
    labels = [s["name"] for s in order]
    ppu = 260
    for i, label in enumerate(labels):
        ox = 30 + (i % 6) * 250 + 110
        oy = 30 + (i // 6) * 560 + 200
        for e in sorted(
            (e for e in m.values() if e.get("kind") == "character_part" and e["label"] == label), key=lambda e: e["order"]
        ):
            w, h = e["size"]
            px, py = e["pivot"]
            sx = ox + e["offset"][0] * ppu
            sy = oy - e["offset"][1] * ppu
            parts.append(place(e["file"], sx - px * w * ppu, sy - py * h * ppu, w * ppu, h * ppu))
        parts.append(place(m[f"skin/{label.lower()}"]["file"], ox - 100, oy + 170, 200, 200))
    return sheet(30 + 6 * 250, 30 + 2 * 560, parts)


def pose_sheet(labels=("Classic", "Robot", "Wizard", "Penguin")):
    m = manifest()
    parts = []
    ppu = 200
    for j, label in enumerate(labels):
        for i, (pose, moves) in enumerate(POSES.items()):
            moves = {k: (v["rotation"], v["move"][0], v["move"][1]) for k, v in moves.items()}
            ox, oy = 120 + i * 220, 170 + j * 300
            for e in sorted((e for e in m.values() if e.get("kind") == "character_part" and e["label"] == label), key=lambda e: e["order"]):
                rot, dx, dy = moves.get(e["category"], (0, 0, 0))
                w, h = e["size"]
                px, py = e["pivot"]
                sx = ox + (e["offset"][0] + dx) * ppu
                sy = oy - (e["offset"][1] + dy) * ppu
                parts.append(f'<g transform="rotate({-rot} {num(sx)} {num(sy)})">')
                parts.append(place(e["file"], sx - px * w * ppu, sy - py * h * ppu, w * ppu, h * ppu))
                parts.append("</g>")
    return sheet(len(POSES) * 220 + 20, len(labels) * 300 + 20, parts)


def ui_sheet():
    m = manifest()
    parts = []
    x, y, row_h = 20, 20, 0
    for key in sorted(k for k in m if k.startswith("ui/")):
        w, h = m[key]["size"]
        if x + w > 1900:
            x = 20
            y += row_h + 20
            row_h = 0
        parts.append(place(m[key]["file"], x, y, w, h))
        x += w + 20
        row_h = max(row_h, h)
    for key in sorted(k for k in m if k.startswith("particle/")) + ["flag", "ground"]:
        e = m[key]
        w, h = e["size"]
        s = 160 / max(w, h)
        if x + w * s > 1900:
            x = 20
            y += row_h + 20
            row_h = 0
        parts.append(f'<rect x="{x}" y="{y}" width="{num(w * s)}" height="{num(h * s)}" fill="#6b7a99"/>')
        parts.append(place(e["file"], x, y, w * s, h * s))
        x += w * s + 20
        row_h = max(row_h, h * s)
    return sheet(1920, y + row_h + 20, parts, bg="#8fa3c7")


def render(out_dir, name, text, width=None):
    os.makedirs(out_dir, exist_ok=True)
    svg_path = os.path.join(out_dir, name + ".svg")
    with open(svg_path, "w", encoding="utf-8") as f:
        f.write(text)
    if shutil.which("rsvg-convert"):
        cmd = ["rsvg-convert", svg_path, "-o", os.path.join(out_dir, name + ".png")]
        if width:
            cmd[1:1] = ["-w", str(width)]
        subprocess.run(cmd, check=True)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "/tmp/skyleap_art"
    which = sys.argv[2:] or ["buildings", "landmarks", "backdrop", "scenes", "characters", "poses", "ui"]
    if "buildings" in which:
        render(out, "buildings", buildings_sheet())
    if "landmarks" in which:
        render(out, "landmarks", landmarks_sheet())
    if "backdrop" in which:
        render(out, "backdrop", backdrop_sheet())
    if "scenes" in which:
        skins = {"Singapore": "Classic", "Japan": "Ninja", "China": "Chef", "US": "Cowboy", "Eskimo_Ice": "Penguin"}
        for c in COUNTRIES:
            render(out, f"scene_{c}", scene(c, skin=skins[c]), width=540)
    if "characters" in which:
        render(out, "characters", character_sheet())
    if "poses" in which:
        render(out, "poses", pose_sheet())
    if "ui" in which:
        render(out, "ui", ui_sheet())


if __name__ == "__main__":
    main()
