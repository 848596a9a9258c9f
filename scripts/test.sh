#!/usr/bin/env bash
# Installs what is missing, builds every target with warnings as errors and runs every test:
# the address+undefined sanitizer build under a virtual display, the scene checker over content/,
# and the engine boundary check.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh

if grep -rnE '#include\s*[<"]game/' engine/; then
  echo "engine/ must not include game/" >&2
  exit 1
fi
# The JSON library is the content reader's own: everything else reads files through it.
if grep -rnE '#include\s*[<"]nlohmann/' engine game app tools tests bench | grep -v '^engine/content/reader/'; then
  echo "only engine/content/reader/ includes the JSON library" >&2
  exit 1
fi

jobs=$(nproc)
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
# The optimised build that the play command uses must build warning-free too.
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target game benchmarks
./build/asan/tools/scene_check content
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset asan -j "$jobs"
