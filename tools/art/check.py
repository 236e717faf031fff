"""Checks the sprite manifest against the game's data and the files on disk.

    python3 tools/art/check.py

Every template name the themes use and every skin picture must be in the
manifest, every manifest file must exist and parse, and no SVG may use an
element the game's loader drops.  Exits non-zero with one line per problem.
"""

import json
import os
import sys
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from common import ASSETS  # noqa: E402

DROPPED = {"use", "text", "filter", "mask", "pattern", "image", "clipPath", "symbol", "style"}
CATEGORIES = {"Body", "Head", "ArmFront", "ArmBack", "LegFront", "LegBack"}


def problems():
    with open(os.path.join(ASSETS, "data", "sprites.json"), encoding="utf-8") as f:
        sprites = json.load(f)["sprites"]
    with open(os.path.join(ASSETS, "data", "themes.json"), encoding="utf-8") as f:
        themes = json.load(f)
    with open(os.path.join(ASSETS, "data", "skins.json"), encoding="utf-8") as f:
        skins = json.load(f)

    for country in themes["countries"]:
        for theme in country["themes"]:
            if theme.get("background_id") and theme["background_id"] not in sprites:
                yield f"theme {theme['name']}: no sprite for background {theme['background_id']}"
            for column in theme["building_columns"]:
                for name in column["buildings"]:
                    if name not in sprites:
                        yield f"theme {theme['name']}: no sprite {name}"
            for backdrop in theme["backdrops"]:
                for name in backdrop["bg_buildings"]:
                    if name not in sprites:
                        yield f"theme {theme['name']}: no sprite {name}"

    files = {e["file"] for e in sprites.values()}
    for skin in skins:
        if skin["image"] not in files:
            yield f"skin {skin['name']}: no sprite file {skin['image']}"
        parts = {e["category"] for e in sprites.values() if e.get("kind") == "character_part" and e["label"] == skin["name"]}
        if parts != CATEGORIES:
            yield f"skin {skin['name']}: parts {sorted(parts)}, expected {sorted(CATEGORIES)}"

    for name, e in sprites.items():
        path = os.path.join(ASSETS, e["file"])
        if not os.path.isfile(path):
            yield f"{name}: missing file {e['file']}"
            continue
        try:
            root = ET.parse(path).getroot()
        except ET.ParseError as err:
            yield f"{name}: {e['file']} does not parse: {err}"
            continue
        for el in root.iter():
            tag = el.tag.split("}")[-1]
            if tag in DROPPED:
                yield f"{name}: {e['file']} uses <{tag}>, which the game does not draw"
        if os.path.getsize(path) > 8192:
            yield f"{name}: {e['file']} is {os.path.getsize(path)} bytes (keep sprites under 8 KB)"


def main():
    found = list(problems())
    for p in found:
        print(p)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
