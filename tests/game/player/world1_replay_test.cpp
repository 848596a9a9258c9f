// The world 1 solution replay, played headless from "Level1.1": the recorded pointer alone has to
// take the wisp through the three parts (with one death on the way) to the level complete screen.

#include "engine/core/files.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/headless/headless_backend.hpp"
#include "engine/platform/replay_backend.hpp"
#include "game/flow/DataManager.hpp"
#include "game/flow/GameData.hpp"
#include "game/player/gameplay_fixture.hpp"

#include <gtest/gtest.h>

namespace {

TEST(World1Replay, ReachesTheLevelCompleteScreenCountsTheAttemptAndSavesWorld2) {
  std::string error;
  auto data = eng::ReplayData::load(std::string(PROJECT_CONTENT_DIR) + "/replays/world1.replay", error);
  ASSERT_TRUE(data) << error;
  ASSERT_GT(data->endFrame, 0u);
  const std::string dataDir = playtest::freshDir();
  eng::HeadlessBackend headless;
  eng::ReplayBackend replay(headless, *data);
  eng::World world(replay, {.contentDir = PROJECT_CONTENT_DIR, .dataDir = dataDir});
  ASSERT_TRUE(world.loadSceneNow("Level1.1"));

  std::vector<std::string> scenes{"Level1.1"};
  while (!replay.finished()) {
    world.frame();
    if (world.sceneName() != scenes.back()) scenes.push_back(world.sceneName());
  }
  // A change to world 1 or to its transitions needs the replay made again (README, "Adding a level").
  EXPECT_EQ(scenes, (std::vector<std::string>{"Level1.1", "Level1.2", "Level1.3"}))
      << "the recorded moves no longer solve world 1: remake content/replays/world1.replay with "
         "tools/replay_bot";
  auto* player = world.findByType<PlayerController>();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->DevuelveNivelCompletado());
  eng::Object* screen = world.findByName("CanvasLevelComplete");
  ASSERT_NE(screen, nullptr);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_TRUE(screen->child(i)->activeSelf()) << "child " << i;

  auto* saved = world.findByType<DataManager>();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->DevuelveMundo(), 2);
  EXPECT_EQ(saved->DevuelveIntentos(), 2) << "the run dies once in Level1.1";
  const auto bytes = eng::files::readAll(dataDir + "/save.dat");
  ASSERT_TRUE(bytes);
  const auto record = GameData::deserialize(*bytes, error);
  ASSERT_TRUE(record) << error;
  EXPECT_EQ(record->_world, 2);
}

}  // namespace
