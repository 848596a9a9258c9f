// The writer that the kill test stops at random moments: the game's DataManager and preference
// store in a headless world over DATA_DIR, saving a new world and a preference in a loop.
//
//   save_loop DATA_DIR CONTENT_DIR
//
// At start (after the store and the save have cleaned up after the previous run) it prints
// "ready WORLD PREFERENCE" and waits for a line on stdin; then for n = WORLD + 1, WORLD + 2, ... it
// saves world n, writes the preference "killTest" = n, and prints n once both writes returned.

#include "engine/core/files.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/headless/headless_backend.hpp"
#include "game/flow/DataManager.hpp"
#include "game/flow/GameData.hpp"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DATA_DIR CONTENT_DIR\n", argv[0]);
    return 2;
  }
  eng::HeadlessBackend backend;
  eng::World world(backend, {.contentDir = argv[2], .dataDir = argv[1]});
  auto object = world.makeDetached("DataManager");
  DataManager& data = object->addComponent<DataManager>();
  world.adopt({object}, {object.get()});

  // The world as saved: the game reads a world past its last one as the last, and this one counts on.
  std::string error;
  const auto saved = GameData::deserialize(eng::files::readAll(data.savePath()).value_or(""), error);
  int n = saved ? saved->_world : data.DevuelveMundo();
  std::printf("ready %d %d\n", n, world.preferences().getInt("killTest"));
  std::fflush(stdout);
  char go[8];
  if (!std::fgets(go, sizeof go, stdin)) return 0;
  for (;;) {
    ++n;
    data.AsignarMundo(n);
    world.preferences().setInt("killTest", n);
    std::printf("%d\n", n);
    std::fflush(stdout);
  }
}
