#!/usr/bin/python3
"""Makes the browser build's fonts: the game's three fonts cut down to the characters the game
can show (its three text tables, its authored data and the texts in its code, and printable
ASCII for numbers and names), written under the names the game looks for.

Fails, naming the table, line and character, when a table uses a character its font cannot
draw, so that no text of a table shows as empty boxes in the browser.

usage: subset_fonts.py REPOSITORY OUT_FOLDER
"""
import pathlib
import sys

from fontTools import subset, ttLib

LATIN_FOLDER = pathlib.Path("/usr/share/fonts/truetype/dejavu")
CHINESE_FILE = pathlib.Path("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")
# Which font draws each table (the game draws English in the Latin font, Chinese in the other).
TABLE_FONTS = {"EN.csv": "DejaVuSans.ttf", "ZH_CN.csv": "wqy-microhei.ttc", "ZH_TW.csv": "wqy-microhei.ttc"}
# Characters that are never drawn.
UNDRAWN = set("\n\r\t\ufeff")


def game_characters(repo):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    sources = list((repo / "assets" / "Localization").glob("*.csv"))
    sources += (repo / "assets" / "data").glob("*.json")
    for folder in ("game", "apps", "engine"):
        sources += (repo / folder).rglob("*.cpp")
        sources += (repo / folder).rglob("*.h")
    for path in sources:
        chars |= set(path.read_text(encoding="utf-8"))
    return {c for c in chars if c not in UNDRAWN}


def cut(source, font_number, chars, out):
    options = subset.Options()
    options.font_number = font_number
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.drop_tables += ["FFTM"]
    font = subset.load_font(str(source), options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in chars])
    subsetter.subset(font)
    subset.save_font(font, str(out), options)


def main():
    repo, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    chars = game_characters(repo)
    cut(LATIN_FOLDER / "DejaVuSans.ttf", 0, chars, out / "DejaVuSans.ttf")
    cut(LATIN_FOLDER / "DejaVuSans-Bold.ttf", 0, chars, out / "DejaVuSans-Bold.ttf")
    cut(CHINESE_FILE, 0, chars, out / "wqy-microhei.ttc")

    missing = []
    for table, font_name in TABLE_FONTS.items():
        drawn = set(chr(c) for c in ttLib.TTFont(str(out / font_name)).getBestCmap())
        path = repo / "assets" / "Localization" / table
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), start=1):
            for c in sorted(set(line) - drawn - UNDRAWN):
                missing.append(f"{table}:{number}: '{c}' (U+{ord(c):04X}) is not in {font_name}")
    if missing:
        print("subset_fonts: characters the browser build's fonts cannot draw:", file=sys.stderr)
        print("\n".join(missing), file=sys.stderr)
        return 1
    sizes = ", ".join(f"{p.name} {p.stat().st_size // 1024} KiB" for p in sorted(out.iterdir()))
    print(f"subset_fonts: {len(chars)} characters; {sizes}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
