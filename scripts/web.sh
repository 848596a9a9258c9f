#!/usr/bin/env bash
# Builds the browser version of the game into build/web/ (index.html and the page's files, the
# program under names that carry a hash of their bytes, its content data, the web manifest with its
# icons, the service worker, and a gzip and a brotli copy of each file that compresses: see
# scripts/web_dist.py) and serves that folder on 127.0.0.1:PORT (8000 unless PORT says otherwise)
# with scripts/web_server.py, as a static host should. With --build-only it stops after the build.
# Installs what is missing first (emscripten, chromium for the tests, ...), and fetches and checks
# the libraries' Debian source packages once (scripts/web-sources.sh).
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
/usr/bin/python3 scripts/web_dist.py --program build/web-build/app --page app/web --licences content/fonts "$out"

if [ "$serve" = 1 ]; then
  port=${PORT:-8000}
  echo "web: open http://127.0.0.1:$port/ (Ctrl-C stops)"
  exec /usr/bin/python3 scripts/web_server.py --port "$port" "$out"
fi
