#!/usr/bin/env bash
# Takes the README's pictures of the personal bests and the ghost with the optimised game itself,
# headless at 1080 x 1920 (9:16), and keeps them at half size in docs/screens/:
#   world_complete_best.png  the world 1 replay played to its world-complete screen on a fresh data
#                            folder: both bests are new;
#   ghost.png                the same replay again over that folder, in its first try at Level1.1
#                            (the one that dies), beside the ghost of the part's best run.
#
#   bash scripts/screen_pictures.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target game

shots=$(mktemp -d)
data=$(mktemp -d)
trap 'rm -rf "$shots" "$data"' EXIT
replay=content/replays/world1.replay
game=(./build/release/app/game --headless --lang en --replay "$replay" --scene Level1.1 --data-dir "$data")
"${game[@]}" --screenshot "$shots/world_complete_best.png" >/dev/null
# 170 frames in, the wisp has turned away from where the ghost goes.
"${game[@]}" --frames "${GHOST_FRAME:-170}" --screenshot "$shots/ghost.png" >/dev/null

/usr/bin/python3 - "$shots" docs/screens <<'PY'
import pathlib
import sys

from PIL import Image

shots, out = map(pathlib.Path, sys.argv[1:])
for name in ("world_complete_best", "ghost"):
    image = Image.open(shots / f"{name}.png").convert("RGB").resize((540, 960), Image.LANCZOS)
    # Flat colours: a palette keeps each picture a few tens of kilobytes.
    image.quantize(colors=256, method=Image.Quantize.FASTOCTREE).save(out / f"{name}.png", optimize=True)
    print(out / f"{name}.png")
PY
