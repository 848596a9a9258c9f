#!/usr/bin/env python3
"""Turns the full-size level shots of a folder (LevelW.P.png, 1080 x 1920) into the pictures of
docs/levels/: each part at half size, and a contact sheet of all parts with a row per world and a
column per part, each named under its picture. Pictures already at half size (kept from an earlier
run) only join the sheet.

    level_sheet.py SHOTS_FOLDER OUT_FOLDER
"""
import pathlib
import re
import sys

from PIL import Image, ImageDraw, ImageFont

PICTURE = (540, 960)  # 9:16, half the shots' size
THUMB = (270, 480)    # in the contact sheet
GAP = 24
LABEL = 44
BACKGROUND = (20, 27, 45)
INK = (244, 241, 255)
FONT = pathlib.Path(__file__).resolve().parent.parent / "content/fonts/DejaVuSans.ttf"


def parts_in(folder):
    found = {}
    for path in folder.glob("Level*.png"):
        m = re.fullmatch(r"Level(\d+)\.(\d+)", path.stem)
        if m:
            found[(int(m[1]), int(m[2]))] = path
    return found


def small(image, size):
    # The level art is flat colour: a palette keeps every picture a few tens of kilobytes.
    return image.resize(size, Image.LANCZOS).quantize(colors=256, method=Image.Quantize.FASTOCTREE)


def main():
    if len(sys.argv) != 3:
        sys.exit(f"usage: {sys.argv[0]} SHOTS_FOLDER OUT_FOLDER")
    shots, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    parts = parts_in(shots)
    if not parts:
        sys.exit(f"{shots}: no LevelW.P.png shots")
    out.mkdir(parents=True, exist_ok=True)
    worlds = sorted({w for w, _ in parts})
    columns = max(p for _, p in parts)
    cell_w, cell_h = THUMB[0] + GAP, THUMB[1] + LABEL + GAP
    sheet = Image.new("RGB", (GAP + columns * cell_w, GAP + len(worlds) * cell_h), BACKGROUND)
    draw = ImageDraw.Draw(sheet)
    font = ImageFont.truetype(str(FONT), 28)
    for (w, p), path in sorted(parts.items()):
        with Image.open(path) as shot:
            if shot.size[0] * 16 != shot.size[1] * 9:
                sys.exit(f"{path}: {shot.size[0]} x {shot.size[1]} is not 9:16")
            if shot.size != PICTURE:  # a picture already at its size is one kept from an earlier run
                small(shot.convert("RGB"), PICTURE).save(out / path.name, optimize=True)
            shot = shot.convert("RGB")
            x, y = GAP + (p - 1) * cell_w, GAP + worlds.index(w) * cell_h
            sheet.paste(shot.resize(THUMB, Image.LANCZOS), (x, y))
        draw.text((x + THUMB[0] / 2, y + THUMB[1] + LABEL / 2), f"Level {w}.{p}", fill=INK, font=font,
                  anchor="mm")
        print(out / path.name)
    sheet.quantize(colors=256, method=Image.Quantize.FASTOCTREE).save(out / "contact_sheet.png", optimize=True)
    print(out / "contact_sheet.png")


if __name__ == "__main__":
    main()
