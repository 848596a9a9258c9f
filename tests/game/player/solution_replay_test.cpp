// The solution replays, one per world, each played headless from the world's first part with a
// fresh data folder: the recorded pointer alone has to take the wisp through every part in order to
// the level complete screen, with the deaths the plan makes on the way. Adding a world is adding a
// row below and its two files in content/replays/ (the plan and the replay the bot makes from it).

#include "engine/core/files.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/frame_loop.hpp"
#include "engine/platform/headless/headless_backend.hpp"
#include "engine/platform/replay_backend.hpp"
#include "game/flow/DataManager.hpp"
#include "game/flow/GameData.hpp"
#include "game/flow/GameIdentity.hpp"
#include "game/player/gameplay_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct WorldRun {
  std::string name;                 // content/replays/NAME.plan and NAME.replay
  std::vector<std::string> scenes;  // every part it must reach, in order; the first is where it starts
  int savedWorld;                   // the world saved once the level complete screen is up
  int attempts;                     // the world's attempt counter at the end: 1 + the deaths
  const char* why;                  // where the deaths are
};

const WorldRun kWorlds[] = {
    {"world1", {"Level1.1", "Level1.2", "Level1.3"}, 2, 2, "the run dies once in Level1.1"},
    {"world2",
     {"Level2.1", "Level2.2", "Level2.3"},
     3,
     2,
     "the run dies once in Level2.1, on the closed door"},
    {"world3",
     {"Level3.1", "Level3.2", "Level3.3"},
     4,
     2,
     "the run dies once in Level3.1, on the solid portal"},
    {"world4",
     {"Level4.1", "Level4.2", "Level4.3"},
     5,
     2,
     "the run dies once in Level4.2, on the turning bar"},
    {"world5",
     {"Level5.1", "Level5.2", "Level5.3"},
     6,
     2,
     "the run dies once in Level5.1, on a wall shooter"},
    {"world6",
     {"Level6.1", "Level6.2", "Level6.3"},
     7,
     2,
     "the run dies once in Level6.1, blown into the wall"},
};

// Names the row in a failure, instead of its bytes.
void PrintTo(const WorldRun& run, std::ostream* out) { *out << run.name; }

class SolutionReplay : public testing::TestWithParam<WorldRun> {};

TEST_P(SolutionReplay, ReachesEveryPartInOrderCompletesTheWorldAndSavesTheNext) {
  const WorldRun& run = GetParam();
  const std::string replays = std::string(PROJECT_CONTENT_DIR) + "/replays/";
  const std::string remake = "remake it from its plan: ./build/debug/tools/replay_bot content/replays/" +
                             run.name + ".plan content/replays/" + run.name +
                             ".replay --content content (add --verbose 1 to see where a try dies), and check "
                             "that the plan still solves every part";
  ASSERT_TRUE(std::filesystem::exists(replays + run.name + ".plan")) << "no plan for " << run.name;
  std::string error;
  auto data = eng::ReplayData::load(replays + run.name + ".replay", identity::kReplayMagic, error);
  ASSERT_TRUE(data) << error << "; " << remake;
  ASSERT_GT(data->endFrame, 0u);
  const std::string dataDir = playtest::freshDir();
  eng::HeadlessBackend headless;
  eng::ReplayBackend replay(headless, *data);
  eng::World world(replay, {.contentDir = PROJECT_CONTENT_DIR, .dataDir = dataDir});
  ASSERT_TRUE(world.loadSceneNow(run.scenes.front()));

  std::vector<std::string> scenes{run.scenes.front()};
  while (!replay.finished()) {
    eng::runFrame(replay, world);
    if (world.sceneName() != scenes.back()) scenes.push_back(world.sceneName());
  }
  // A change to a world's parts or to the timing of its transitions needs its replay made again.
  EXPECT_EQ(scenes, run.scenes) << "the recorded moves no longer solve " << run.name << "; " << remake;
  auto* player = world.findByType<PlayerController>();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->DevuelveNivelCompletado()) << remake;
  eng::Object* screen = world.findByName("CanvasLevelComplete");
  ASSERT_NE(screen, nullptr) << "no level complete screen in " << world.sceneName() << "; " << remake;
  for (std::size_t i = 0; i < 6; ++i) EXPECT_TRUE(screen->child(i)->activeSelf()) << "child " << i;
  // From world 2 on the next button asks for a rating first, and goes nowhere without the prompt.
  if (run.savedWorld > 2) {
    EXPECT_NE(world.findByName("CanvasRate"), nullptr) << "no rate prompt in " << world.sceneName();
  }

  auto* saved = world.findByType<DataManager>();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->DevuelveMundo(), run.savedWorld);
  EXPECT_EQ(saved->DevuelveIntentos(), run.attempts) << run.why << "; " << remake;
  const auto bytes = eng::files::readAll(dataDir + "/save.dat");
  ASSERT_TRUE(bytes);
  const auto record = GameData::deserialize(*bytes, error);
  ASSERT_TRUE(record) << error;
  EXPECT_EQ(record->_world, run.savedWorld);
}

// A world whose parts are in the content but not in the table would go unproven.
TEST(SolutionReplays, EveryWorldOfTheContentHasARowWithAllItsPartsInOrder) {
  std::map<int, std::map<int, std::string>> parts;  // world -> part -> scene
  for (const auto& e : std::filesystem::directory_iterator(std::string(PROJECT_CONTENT_DIR) + "/scenes")) {
    const std::string scene = e.path().stem().string();
    int w = 0, p = 0;
    char more = 0;
    if (e.path().extension() == ".json" && std::sscanf(scene.c_str(), "Level%d.%d%c", &w, &p, &more) == 2)
      parts[w][p] = scene;
  }
  ASSERT_FALSE(parts.empty());
  for (const auto& [w, scenes] : parts) {
    std::vector<std::string> expected;
    for (const auto& [p, scene] : scenes) expected.push_back(scene);
    const auto row = std::find_if(std::begin(kWorlds), std::end(kWorlds),
                                  [&](const WorldRun& r) { return r.name == "world" + std::to_string(w); });
    ASSERT_NE(row, std::end(kWorlds))
        << "world " << w << " has parts but no row in the table of solution replays";
    EXPECT_EQ(row->scenes, expected) << "the row of world " << w << " names other parts than the content has";
  }
}

INSTANTIATE_TEST_SUITE_P(Worlds, SolutionReplay, testing::ValuesIn(kWorlds),
                         [](const testing::TestParamInfo<WorldRun>& info) { return info.param.name; });

}  // namespace
