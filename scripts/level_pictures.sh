#!/usr/bin/env bash
# Takes a picture of every level part (content/scenes/LevelW.P.json) with the optimised game,
# headless at 1080 x 1920 (9:16), once its opening is over, and keeps it at half size as
# docs/levels/LevelW.P.png; docs/levels/contact_sheet.png puts every part together, one row per
# world, one column per part (scripts/level_sheet.py, with Debian's Pillow).
#
#   bash scripts/level_pictures.sh [LevelW.P ...]   (no names: every part)
#
# A new part or world needs nothing here: add its scene and run the script again.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh

frames=${FRAMES:-300}  # 5 s: the longest opening (2.1 s) is over and the gates and plates are at work
out=docs/levels
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target game

if [ $# -eq 0 ]; then
  mapfile -t parts < <(find content/scenes -maxdepth 1 -name 'Level*.*.json' -printf '%f\n' | sed 's/\.json$//' | sort -V)
else
  parts=("$@")
fi
if [ ${#parts[@]} -eq 0 ]; then
  echo "level_pictures: no level scenes in content/scenes" >&2
  exit 1
fi

shots=$(mktemp -d)
data=$(mktemp -d)
trap 'rm -rf "$shots" "$data"' EXIT
if [ $# -gt 0 ]; then
  # Parts named on the command line join the pictures already there in the contact sheet.
  if [ -d "$out" ]; then find "$out" -maxdepth 1 -name 'Level*.*.png' -exec cp {} "$shots/" \;; fi
else
  # All parts: pictures of parts that are gone go too.
  rm -f "$out"/Level*.*.png
fi
for part in "${parts[@]}"; do
  if [[ ! "$part" =~ ^Level[0-9]+\.[0-9]+$ ]]; then
    echo "level_pictures: \"$part\" is not a part name (LevelW.P)" >&2
    exit 1
  fi
  # A fresh data folder each time, so that no part starts from another's saved state.
  rm -rf "${data:?}"/*
  ./build/release/app/game --headless --lang en --scene "$part" --frames "$frames" --data-dir "$data" \
    --screenshot "$shots/$part.png" >/dev/null
done
/usr/bin/python3 scripts/level_sheet.py "$shots" "$out"
