// The prefab loader: a fuzzed content/prefabs file, read on its own and placed in a headless world
// (as an instance in a scene is) that then runs a few frames.

#include "fuzz/fuzz_support.hpp"

#include "engine/content/scene_file.hpp"
#include "engine/core/object_ref.hpp"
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
  fuzz::writeFile(folders.content + "/prefabs/FuzzPrefab.json", bytes, size);
  eng::HeadlessBackend backend;
  eng::World world(backend, {.contentDir = folders.content, .dataDir = folders.data});
  std::string error;
  const auto built = eng::SceneFile(world).buildPrefab("FuzzPrefab", error);
  fuzz::check((built.root != nullptr) == error.empty(), "a prefab or an error, not both");
  if (!built.root) return 0;
  world.instantiate(eng::Template{.prefab = "FuzzPrefab", .object = {}}, {0, 0, 0});
  for (int i = 0; i < 4; ++i) eng::runFrame(backend, world);
  return 0;
}
