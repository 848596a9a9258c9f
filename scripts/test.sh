#!/usr/bin/env bash
# Installs what is missing, builds every target with warnings as errors and runs every test:
# the address+undefined sanitizer build under a virtual display (with the kill test of the save
# and the short monkey soak), the scene checker over content/, the engine boundary check, the
# browser build with its tests in Chromium, Firefox and WebKit, and a short run of every fuzz target.
#
#   bash scripts/test.sh          everything, as CI runs it
#   bash scripts/test.sh --fast   the inner loop: the debug build of the tests and the unit tests
#
# Each stage is one `stage NAME COMMAND...` line below (scripts/stages.sh); the run ends on one
# line per stage and "stages: N passed, N failed".
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/stages.sh
jobs=$(nproc)
# Every test under a virtual display (the SDL backend's tests open windows).
on_display() { xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; }
build() { cmake --preset "$1" >/dev/null && cmake --build --preset "$1" -j "$jobs" "${@:2}"; }

if [ "${1:-}" = "--fast" ]; then
  stage "set-up" bash scripts/bootstrap.sh
  stage "debug build" build debug --target tests scene_check
  stage "unit tests" on_display ctest --preset debug -j "$jobs" -LE 'slow|probe'
  stages_end
  exit
fi

stage "set-up" bash scripts/bootstrap.sh --web
[ "${stage_results[0]}" -eq 0 ] || { stages_end; exit 1; }

layering() {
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
echo "layering: ok"
}

stage "layering" layering
stage "sanitizer build" build asan
# The optimised build that the play command uses must build warning-free too.
stage "release build" build release --target game benchmarks
stage "scene check" ./build/asan/tools/scene_check content
stage "sample scene check" ./build/asan/tools/scene_check samples/content
# The browser build (WebAssembly, warnings as errors too) and its tests in the three engines;
# Debian's python3 has the websocket client they use.
stage "browser build" env JOBS="$jobs" bash scripts/web.sh --build-only
stage "browser tests" /usr/bin/python3 tests/web/browser_test.py
# How the page is served and cached: the server's encodings and headers, the manifest, and offline
# play and updates through the service worker in Chromium, Firefox and WebKit.
stage "browser delivery" /usr/bin/python3 tests/web/delivery_test.py
stage "tests" on_display ctest --preset asan -j "$jobs"
# The fuzz targets (a lean clang build of the engine, the game and the targets) and a short,
# fixed-length run of each over its seeds; scripts/fuzz.sh alone runs them for long.
stage "fuzz" bash scripts/fuzz.sh --ci
stages_end
