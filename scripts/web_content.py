"""Stages the content folder for the browser build's data file, packed for the download: only what
the game reads (no test fixtures, no replay-bot plans, no licence texts: those ship beside the
page), JSON without its indentation, and the font cut down to the characters the game can show.

    python3 scripts/web_content.py CONTENT OUT STAMP

OUT ends up holding exactly the staged files; a file is rewritten only when its staged bytes
change, and STAMP is touched only then, so the link that packs OUT runs again only after a change."""

import io
import json
import os
import sys

# The characters the game's texts can hold: Latin-1 (Spanish included), Latin Extended-A, the
# general punctuation (dashes, quotes, the ellipsis), the euro and trade marks, the arrows.
FONT_UNICODES = [(0x20, 0x7E), (0xA0, 0x17F), (0x2010, 0x2027), (0x2030, 0x203A), (0x20AC, 0x20AC),
                 (0x2122, 0x2122), (0x2190, 0x2193)]

SKIPPED_FOLDERS = {"test"}
SKIPPED_SUFFIXES = (".plan", ".txt")


def font_characters_of(folder):
    """Every character written in the content's JSON files."""
    seen = set()
    for base, _, files in os.walk(folder):
        for name in files:
            if name.endswith(".json"):
                with open(os.path.join(base, name), encoding="utf-8") as f:
                    seen.update(f.read())
    return seen


def subset_font(data, unicodes):
    from fontTools import subset
    from fontTools.ttLib import TTFont

    options = subset.Options()
    options.layout_features = ["*"]  # kerning and ligatures as in the full font
    options.hinting = True  # crisp small text
    options.drop_tables += ["FFTM"]
    font = TTFont(io.BytesIO(data), recalcTimestamp=False)  # the same bytes from the same font
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(unicodes))
    subsetter.subset(font)
    out = io.BytesIO()
    font.save(out)
    return out.getvalue()


def packed_json(data):
    """The same document without indentation; the reader sees the same keys in the same order."""
    def keep_pairs(pairs):
        keys = [k for k, _ in pairs]
        if len(set(keys)) != len(keys):
            raise ValueError("a key appears twice")  # left for the game's reader to report
        return dict(pairs)

    try:
        document = json.loads(data.decode("utf-8"), object_pairs_hook=keep_pairs)
    except ValueError:
        return data  # the game names what is wrong with it, as on the desktop
    return json.dumps(document, ensure_ascii=False, separators=(",", ":")).encode("utf-8")


def staged_files(content):
    unicodes = set()
    for low, high in FONT_UNICODES:
        unicodes.update(range(low, high + 1))
    unicodes.update(ord(c) for c in font_characters_of(content) if ord(c) >= 0x20)
    for base, folders, files in os.walk(content):
        folders[:] = sorted(d for d in folders if not (base == content and d in SKIPPED_FOLDERS))
        for name in sorted(files):
            if name.endswith(SKIPPED_SUFFIXES):
                continue
            path = os.path.join(base, name)
            with open(path, "rb") as f:
                data = f.read()
            if name.endswith(".json"):
                data = packed_json(data)
            elif name.endswith(".ttf"):
                data = subset_font(data, unicodes)
            yield os.path.relpath(path, content), data


def main():
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    content, out, stamp = (os.path.abspath(a) for a in sys.argv[1:])
    wanted = dict(staged_files(content))
    changed = not os.path.exists(stamp)
    for base, _, files in os.walk(out):
        for name in files:
            path = os.path.join(base, name)
            if os.path.relpath(path, out) not in wanted:
                os.remove(path)
                changed = True
    for rel, data in wanted.items():
        path = os.path.join(out, rel)
        try:
            with open(path, "rb") as f:
                if f.read() == data:
                    continue
        except FileNotFoundError:
            pass
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path + ".tmp", "wb") as f:
            f.write(data)
        os.replace(path + ".tmp", path)
        changed = True
    if changed:
        with open(stamp, "w") as f:
            f.write(f"{len(wanted)} files\n")


if __name__ == "__main__":
    main()
