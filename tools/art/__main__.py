"""Draws content/Art and rewrites the table in docs/art.md. Run: python3 -B tools/art"""

import itertools
import json
import pathlib

import blockers
import board
import characters
import icons
import pieces
import scenery
import widgets

ROOT = pathlib.Path(__file__).resolve().parents[2]
SUBJECTS = (pieces, blockers, board, widgets, icons, characters, scenery)
TABLE_HEADING = "## Pictures\n"


def table(pictures):
    rows = ["| folder | files | size | nine-slice border | use |", "|---|---|---|---|---|"]
    groups = itertools.groupby(pictures, lambda p: (p.name.split("/")[0], p.size, p.border, p.use))
    for (folder, (width, height), border, use), group in groups:
        names = ", ".join(picture.name.split("/")[1] for picture in group)
        rows.append(f"| {folder} | {names} | {width}x{height} | {', '.join(map(str, border))} | {use} |")
    return "\n".join(rows) + "\n"


def sprite_settings(picture):
    left, top, right, bottom = picture.border
    return json.dumps({"$type": "Sprite", "border": [left, bottom, right, top]}) + "\n"


def main():
    pictures = [picture for subject in SUBJECTS for picture in subject.pictures()]
    for picture in pictures:
        path = ROOT / "content/Art" / f"{picture.name}.svg"
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(picture.svg())
        if picture.border:
            path.with_suffix(".json").write_text(sprite_settings(picture))
    guide = ROOT / "docs/art.md"
    guide.write_text(guide.read_text().partition(TABLE_HEADING)[0] + TABLE_HEADING + "\n" + table(pictures))
    print(f"{len(pictures)} pictures")


main()
