// The scene loader: a fuzzed content/scenes file, with the real prefabs, clips and sounds beside
// it, loaded into a headless world that then runs a few frames with the pointer dragging across.

#include "fuzz/fuzz_support.hpp"

#include "engine/core/world.hpp"
#include "engine/platform/frame_loop.hpp"
#include "engine/platform/headless/headless_backend.hpp"

namespace {
fuzz::GameFolders folders;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLog();
  folders = fuzz::gameFolders();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  fuzz::emptyFolder(folders.data);
  fuzz::writeFile(folders.content + "/scenes/Fuzz.json", bytes, size);
  eng::HeadlessBackend backend;
  eng::World world(backend, {.contentDir = folders.content, .dataDir = folders.data});
  if (!world.loadSceneNow("Fuzz")) return 0;
  for (int i = 0; i < 8; ++i) {
    backend.setPointer(i >= 2 && i < 6, {540.0f + 60.0f * static_cast<float>(i), 900.0f});
    eng::runFrame(backend, world);
  }
  return 0;
}
