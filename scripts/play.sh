#!/usr/bin/env bash
# Installs what is missing, builds the game in release mode and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh
cmake --preset release >/dev/null
cmake --build --preset release --target game
exec ./build/release/app/game "$@"
