#!/usr/bin/env bash
# Installs what is missing, builds every target with warnings as errors and runs every test:
# the address+undefined sanitizer build under a virtual display (with the kill test of the save
# and the short monkey soak), the scene checker over content/, the engine boundary check, the
# browser build with its tests in headless Chromium, and a short run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh --web

if grep -rnE '#include\s*[<"]game/' engine/; then
  echo "engine/ must not include game/" >&2
  exit 1
fi
# The build refuses these includes where a target does not link the library (cmake/boundaries.cmake);
# this also covers the tests and benchmarks. Only the SDL backend, the browser backend over SDL's
# Emscripten drivers, and their own tests include SDL; only physics, and the benchmarks that
# measure it and the patched library against bare Box2D, include Box2D. tests/boundary/ holds the
# sources that the build must refuse.
sources=(engine game samples app tools tests bench)
if grep -rnE '#include\s*[<"](SDL2/)?SDL[_a-z0-9]*\.h' "${sources[@]}" |
  grep -vE '^(engine/platform/sdl/|engine/platform/web/|tests/engine/platform/|tests/boundary/)'; then
  echo "only engine/platform/sdl/ and engine/platform/web/ (and their tests) may include SDL" >&2
  exit 1
fi
if grep -rnE '#include\s*[<"]box2d/' "${sources[@]}" |
  grep -vE '^(engine/physics/|bench/physics_bench\.cpp:|bench/box2d_compare/|tests/boundary/)'; then
  echo "only engine/physics/ (and the benchmarks against bare Box2D) may include Box2D" >&2
  exit 1
fi
# The JSON library is the content reader's own: everything else reads files through it.
if grep -rnE '#include\s*[<"]nlohmann/' "${sources[@]}" | grep -vE '^(engine/reader/|tests/boundary/)'; then
  echo "only engine/reader/ includes the JSON library" >&2
  exit 1
fi

jobs=$(nproc)
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
# The optimised build that the play command uses must build warning-free too.
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target game benchmarks
./build/asan/tools/scene_check content
./build/asan/tools/scene_check samples/content
# The browser build (WebAssembly, warnings as errors too) and its tests; Debian's python3 has the
# websocket client they use.
JOBS=$jobs bash scripts/web.sh --build-only
/usr/bin/python3 tests/web/browser_test.py
# How the page is served and cached: the server's encodings and headers, the manifest, and offline
# play and updates through the service worker in Chromium, Firefox and WebKit.
/usr/bin/python3 tests/web/delivery_test.py
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset asan -j "$jobs"
# The fuzz targets (a lean clang build of the engine, the game and the targets) and a short,
# fixed-length run of each over its seeds; scripts/fuzz.sh alone runs them for long.
bash scripts/fuzz.sh --ci
