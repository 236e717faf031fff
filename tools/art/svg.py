"""Small SVG writer used by every art generator.

Only the features the game's SVG loader draws are offered: rect, circle, ellipse,
polygon, path, groups with transforms and opacity, linear and radial gradients.
Gradient coordinates are always written in percent or user space, because bare
fractions render flat in the game.  Numbers are rounded so output is stable.
"""

import os


def num(v):
    """Format a number compactly and deterministically."""
    r = round(float(v), 2)
    if r == int(r):
        return str(int(r))
    s = f"{r:.2f}".rstrip("0").rstrip(".")
    if s.startswith("0."):
        s = s[1:]
    elif s.startswith("-0."):
        s = "-" + s[2:]
    return s


def pts(points):
    return " ".join(f"{num(x)},{num(y)}" for x, y in points)


def attrs(d):
    out = []
    for k, v in d.items():
        if v is None:
            continue
        key = k.rstrip("_").replace("_", "-")
        if isinstance(v, (int, float)):
            v = num(v)
        out.append(f'{key}="{v}"')
    return " ".join(out)


# ---------------------------------------------------------------- colours


def hex_to_rgb(c):
    c = c.lstrip("#")
    if len(c) == 3:
        c = "".join(ch * 2 for ch in c)
    return tuple(int(c[i : i + 2], 16) for i in (0, 2, 4))


def rgb_to_hex(rgb):
    return "#" + "".join(f"{max(0, min(255, int(round(v)))):02x}" for v in rgb)


def mix(a, b, t):
    """Blend colour a toward colour b by t (0 = a, 1 = b)."""
    ra, rb = hex_to_rgb(a), hex_to_rgb(b)
    return rgb_to_hex(tuple(x + (y - x) * t for x, y in zip(ra, rb)))


def darken(c, t):
    return mix(c, "#000000", t)


def lighten(c, t):
    return mix(c, "#ffffff", t)


# ---------------------------------------------------------------- document


class Svg:
    """One SVG document.  Sizes are in the picture's own pixels."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.defs = []
        self.body = []
        self._ids = 0
        self.out_scale = 1

    # gradients ---------------------------------------------------------
    def _stops(self, stops):
        out = []
        for s in stops:
            off, col = s[0], s[1]
            op = s[2] if len(s) > 2 else None
            a = {"offset": f"{num(off * 100)}%", "stop_color": col}
            if op is not None:
                a["stop_opacity"] = op
            out.append(f"<stop {attrs(a)}/>")
        return "".join(out)

    def new_id(self, prefix="g"):
        self._ids += 1
        return f"{prefix}{self._ids}"

    def linear(self, stops, x1=0, y1=0, x2=0, y2=100):
        """Gradient across the shape's box; coordinates in percent."""
        gid = self.new_id("l")
        a = {
            "id": gid,
            "x1": f"{num(x1)}%",
            "y1": f"{num(y1)}%",
            "x2": f"{num(x2)}%",
            "y2": f"{num(y2)}%",
        }
        self.defs.append(f"<linearGradient {attrs(a)}>{self._stops(stops)}</linearGradient>")
        return f"url(#{gid})"

    def linear_user(self, stops, x1, y1, x2, y2):
        """Gradient in the picture's own coordinates."""
        gid = self.new_id("u")
        a = {"id": gid, "gradientUnits": "userSpaceOnUse", "x1": x1, "y1": y1, "x2": x2, "y2": y2}
        self.defs.append(f"<linearGradient {attrs(a)}>{self._stops(stops)}</linearGradient>")
        return f"url(#{gid})"

    def radial(self, stops, cx=50, cy=50, r=50):
        gid = self.new_id("r")
        a = {"id": gid, "cx": f"{num(cx)}%", "cy": f"{num(cy)}%", "r": f"{num(r)}%"}
        self.defs.append(f"<radialGradient {attrs(a)}>{self._stops(stops)}</radialGradient>")
        return f"url(#{gid})"

    # shapes ------------------------------------------------------------
    def add(self, text):
        self.body.append(text)

    def rect(self, x, y, w, h, fill, rx=None, **kw):
        a = {"x": x, "y": y, "width": w, "height": h, "rx": rx, "fill": fill}
        a.update(kw)
        self.body.append(f"<rect {attrs(a)}/>")

    def circle(self, cx, cy, r, fill, **kw):
        a = {"cx": cx, "cy": cy, "r": r, "fill": fill}
        a.update(kw)
        self.body.append(f"<circle {attrs(a)}/>")

    def ellipse(self, cx, cy, rx, ry, fill, **kw):
        a = {"cx": cx, "cy": cy, "rx": rx, "ry": ry, "fill": fill}
        a.update(kw)
        self.body.append(f"<ellipse {attrs(a)}/>")

    def poly(self, points, fill, **kw):
        a = {"points": pts(points), "fill": fill}
        a.update(kw)
        self.body.append(f"<polygon {attrs(a)}/>")

    def path(self, d, fill, **kw):
        a = {"d": d, "fill": fill}
        a.update(kw)
        self.body.append(f"<path {attrs(a)}/>")

    def stroke(self, d, color, width, cap="round", join="round", **kw):
        a = {
            "d": d,
            "fill": "none",
            "stroke": color,
            "stroke_width": width,
            "stroke_linecap": cap,
            "stroke_linejoin": join,
        }
        a.update(kw)
        self.body.append(f"<path {attrs(a)}/>")

    def group(self, transform=None, opacity=None):
        a = {"transform": transform, "opacity": opacity}
        self.body.append(f"<g {attrs(a)}>" if attrs(a) else "<g>")

    def end(self):
        self.body.append("</g>")

    def extend(self, items):
        self.body.extend(items)

    # output ------------------------------------------------------------
    def text(self):
        w, h = num(self.width), num(self.height)
        ow, oh = num(self.width * self.out_scale), num(self.height * self.out_scale)
        head = (
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{ow}" height="{oh}" '
            f'viewBox="0 0 {w} {h}">'
        )
        defs = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        return head + defs + "\n".join(self.body) + "</svg>\n"

    def save(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        data = self.text()
        for bad in ("<use", "<text", "<filter", "<mask", "<pattern", "<image"):
            if bad in data:
                raise ValueError(f"{path}: {bad} is not drawn by the game's SVG loader")
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(data)
        return data


# ---------------------------------------------------------------- path helpers


def rect_path(x, y, w, h):
    """A rectangle as a sub-path, for batching many windows into one <path>."""
    return f"M{num(x)} {num(y)}h{num(w)}v{num(h)}h{num(-w)}z"


def round_rect_path(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return (
        f"M{num(x + r)} {num(y)}h{num(w - 2 * r)}a{num(r)} {num(r)} 0 0 1 {num(r)} {num(r)}"
        f"v{num(h - 2 * r)}a{num(r)} {num(r)} 0 0 1 {num(-r)} {num(r)}h{num(-(w - 2 * r))}"
        f"a{num(r)} {num(r)} 0 0 1 {num(-r)} {num(-r)}v{num(-(h - 2 * r))}"
        f"a{num(r)} {num(r)} 0 0 1 {num(r)} {num(-r)}z"
    )


def arch_path(x, y, w, h):
    """A window with a round top."""
    r = w / 2
    return (
        f"M{num(x)} {num(y + h)}v{num(-(h - r))}a{num(r)} {num(r)} 0 0 1 {num(w)} 0"
        f"v{num(h - r)}z"
    )


def circle_path(cx, cy, r):
    return (
        f"M{num(cx - r)} {num(cy)}a{num(r)} {num(r)} 0 1 0 {num(2 * r)} 0"
        f"a{num(r)} {num(r)} 0 1 0 {num(-2 * r)} 0z"
    )


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    import math

    out = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out
