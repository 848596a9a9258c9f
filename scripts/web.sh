#!/usr/bin/env bash
# Builds the browser version of the game into build/web/ (index.html, starwisp.js, starwisp.wasm,
# starwisp.data with the content, a web manifest and its icon) and serves that folder on
# 127.0.0.1:PORT (8000 unless PORT says otherwise) for a local look. With --build-only it stops
# after the build. Installs what is missing first (emscripten, chromium for the tests, ...), and
# fetches and checks the libraries' Debian source packages once (scripts/web-sources.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

serve=1
for arg in "$@"; do
  case "$arg" in
    --build-only) serve=0 ;;
    *)
      echo "usage: bash scripts/web.sh [--build-only]" >&2
      exit 2
      ;;
  esac
done

bash scripts/bootstrap.sh --web
bash scripts/web-sources.sh

# Debian's emscripten finds its JavaScript optimiser's acorn module only on node's module path.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake -S . -B build/web-build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_UNITY_BUILD=ON \
  -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 >/dev/null
cmake --build build/web-build -j "${JOBS:-$(nproc)}" --target starwisp

out=build/web
rm -rf "$out"
mkdir -p "$out"
cp app/web/index.html app/web/shell.js app/web/manifest.webmanifest app/web/icon.svg "$out/"
cp build/web-build/app/starwisp.js build/web-build/app/starwisp.wasm build/web-build/app/starwisp.data "$out/"
echo "web: built $out/"

if [ "$serve" = 1 ]; then
  port=${PORT:-8000}
  echo "web: open http://127.0.0.1:$port/ (Ctrl-C stops)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out"
fi
