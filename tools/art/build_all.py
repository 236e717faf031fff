"""Regenerate every sprite of the game and the sprite manifest.

    python3 tools/art/build_all.py

Deterministic: running it twice gives byte-identical files.
"""

import json
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import backdrop  # noqa: E402
import check  # noqa: E402
import backgrounds  # noqa: E402
import buildings  # noqa: E402
import character  # noqa: E402
import misc  # noqa: E402
import ui  # noqa: E402
from common import ASSETS  # noqa: E402


CONVENTIONS = {
    "file": "path relative to assets/, as the game loads it",
    "size": "world units for world sprites (buildings, backdrop, background, character parts, flag, ground, particles); reference pixels of the 1080x1920 canvas for kind 'ui'",
    "pivot": "fractions of the picture's width and height measured from its top-left corner, y downward; the object's position is this point",
    "roof_line": "buildings: fraction of the picture's height, from the top, where the flat walkable roof lies",
    "roof_above_pivot": "buildings: world units from the pivot up to the roof line",
    "collider": "buildings: box size and offset in world units (offset from the pivot, y up); its top edge is the roof line",
    "offset": "character parts: where the part's pivot sits relative to the character's origin, world units, y up",
    "order": "character parts: draw order within the character, lowest first",
    "slice": "9-slice insets in the picture's reference pixels (left, top, right, bottom)",
}

# Suggested draw order (lower is further back) and camera follow rates per layer.
LAYERS = {
    "background": {"sorting_order": -100, "follow_camera_rate": 1.0},
    "backdrop/Landmark": {"sorting_order": -60, "follow_camera_rate": 0.85},
    "backdrop/Cloud": {"sorting_order": -55, "follow_camera_rate": 0.9},
    "backdrop/BackBuilding": {"sorting_order": -50, "follow_camera_rate": 0.7},
    "backdrop/Building": {"sorting_order": -40, "follow_camera_rate": 0.5},
    "backdrop/Tree": {"sorting_order": -30, "follow_camera_rate": 0.2},
    "building": {"sorting_order": 0, "follow_camera_rate": 0.0},
    "flag": {"sorting_order": 5, "follow_camera_rate": 0.0},
    "character": {"sorting_order": 10, "follow_camera_rate": 0.0},
    "particle": {"sorting_order": 20, "follow_camera_rate": 0.0},
}


def dump(out):
    """Readable JSON with one line per sprite, so changes diff well."""
    lines = ["{"]
    keys = list(out)
    for i, key in enumerate(keys):
        comma = "," if i + 1 < len(keys) else ""
        if key == "sprites":
            lines.append(f'  "{key}": {{')
            names = list(out[key])
            for j, name in enumerate(names):
                c2 = "," if j + 1 < len(names) else ""
                lines.append(f"    {json.dumps(name)}: {json.dumps(out[key][name], separators=(', ', ': '))}{c2}")
            lines.append("  }" + comma)
        else:
            body = json.dumps(out[key], indent=2).replace("\n", "\n  ")
            lines.append(f'  "{key}": {body}{comma}')
    lines.append("}")
    return "\n".join(lines) + "\n"


def main():
    sprites = {}
    for module in (buildings, backdrop, backgrounds, character, misc, ui):
        module.build(sprites)
    out = {
        "version": 1,
        "conventions": CONVENTIONS,
        "layers": LAYERS,
        "character_rig": character.rig(),
        "sprites": dict(sorted(sprites.items())),
    }
    path = os.path.join(ASSETS, "data", "sprites.json")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(dump(out))
    print(f"{len(sprites)} sprites written")
    found = list(check.problems())
    for p in found:
        print(p)
    if found:
        sys.exit(1)


if __name__ == "__main__":
    main()
