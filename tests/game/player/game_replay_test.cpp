// The whole-game replay, played headless from the first launch with a fresh data folder: the
// recorded pointer alone answers the privacy overlay, starts from the menu, plays every world in
// turn (with the deaths its plan makes, and once a restart of the world from the pause panel), goes
// on from each level complete screen (past the rate prompt) and reaches the end of the game.

#include "engine/core/files.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/frame_loop.hpp"
#include "engine/platform/headless/headless_backend.hpp"
#include "engine/platform/replay_backend.hpp"
#include "game/flow/DataManager.hpp"
#include "game/flow/GameControl.hpp"
#include "game/flow/GameData.hpp"
#include "game/flow/GameIdentity.hpp"
#include "game/player/gameplay_fixture.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// What a world's level complete screen shows and what is saved by then.
struct Completion {
  int world;
  int savedWorld;  // in DataManager and in save.dat
  int attempts;    // 1 + the deaths in that world
  bool operator==(const Completion&) const = default;
};

void PrintTo(const Completion& c, std::ostream* out) {
  *out << "{world " << c.world << ", saved " << c.savedWorld << ", attempts " << c.attempts << "}";
}

TEST(GameReplay, PlaysFromTheFirstLaunchThroughEveryWorldToTheEndOfTheGame) {
  const std::string remake =
      "remake it from its plan: ./build/debug/tools/replay_bot content/replays/game.plan "
      "content/replays/game.replay --content content (the plan chains the worlds' own plans; add --verbose 1 "
      "to see where a try dies)";
  std::string error;
  auto data = eng::ReplayData::load(std::string(PROJECT_CONTENT_DIR) + "/replays/game.replay",
                                    identity::kReplayMagic, error);
  ASSERT_TRUE(data) << error << "; " << remake;
  const std::string dataDir = playtest::freshDir();
  eng::HeadlessBackend headless;
  eng::ReplayBackend replay(headless, *data);
  eng::World world(replay, {.contentDir = PROJECT_CONTENT_DIR, .dataDir = dataDir});
  ASSERT_TRUE(world.loadSceneNow("Inicio"));

  std::vector<std::string> scenes{"Inicio"};
  std::vector<Completion> completions;
  bool counted = false;  // this scene's level complete screen has been read
  while (!replay.finished()) {
    eng::runFrame(replay, world);
    if (world.sceneName() != scenes.back()) {
      scenes.push_back(world.sceneName());
      counted = false;
    }
    const eng::Object* screen = world.findByName("CanvasLevelComplete");
    if (counted || !screen || !screen->child(5) || !screen->child(5)->activeSelf()) continue;
    counted = true;
    const auto* control = world.findByType<GameControl>();
    const auto* saved = world.findByType<DataManager>();
    ASSERT_TRUE(control && saved) << world.sceneName();
    const auto bytes = eng::files::readAll(dataDir + "/save.dat");
    ASSERT_TRUE(bytes) << "nothing saved after world " << control->worldNumber;
    const auto record = GameData::deserialize(*bytes, error);
    ASSERT_TRUE(record) << error;
    EXPECT_EQ(record->_world, saved->DevuelveMundo()) << "save.dat after world " << control->worldNumber;
    completions.push_back({control->worldNumber, saved->DevuelveMundo(), saved->DevuelveIntentos()});
  }

  std::vector<std::string> parts{"Inicio", "MenuPrincipal"};
  std::vector<Completion> worlds;
  for (int w = 1; w <= 6; ++w) {
    const auto part = [w](int p) { return "Level" + std::to_string(w) + "." + std::to_string(p); };
    // In world 4 the run gives up on its first try of Level4.2: pause, restart the world. The
    // attempts start again from 1 and the death that world 4's plan makes is not played then.
    if (w == 4) parts.insert(parts.end(), {part(1), part(2)});
    for (int p = 1; p <= 3; ++p) parts.push_back(part(p));
    worlds.push_back({w, w + 1, w == 4 ? 1 : 2});  // every other world's plan dies once on the way
  }
  parts.push_back("GameOver");
  EXPECT_EQ(scenes, parts) << "the recorded run no longer goes through the game; " << remake;
  EXPECT_EQ(completions, worlds) << "each world's level complete screen, with the world saved and the "
                                    "attempts counted; "
                                 << remake;
  EXPECT_EQ(world.sceneName(), "GameOver");
}

}  // namespace
