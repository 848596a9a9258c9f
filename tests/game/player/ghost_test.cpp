// The ghost of the best run: recorded as the player plays, shown step for step on the next try,
// none for a part never finished or while the options hide it, and a path that goes through
// stars and walls without touching them.

#include "engine/core/files.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/frame_loop.hpp"
#include "engine/platform/headless/headless_backend.hpp"
#include "engine/platform/replay_backend.hpp"
#include "game/flow/GameData.hpp"
#include "game/flow/GameIdentity.hpp"
#include "game/flow/RecorridoFantasma.hpp"
#include "game/flow/flow_fixture.hpp"
#include "game/hazards/EstrellaController.hpp"
#include "game/hud/RegistroCarrera.hpp"
#include "game/player/FantasmaController.hpp"
#include "game/player/gameplay_fixture.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Puntos = RecorridoFantasma::Puntos;

// The optional path is dereferenced unchecked, so part must be a name that pathIn accepts, such as
// Level1.2.
std::string ghostFile(const std::string& dataDir, const std::string& part) {
  return *RecorridoFantasma::pathIn(dataDir, part);
}

// Stores the path through the class under test, so the file has the format that the game reads
// back. A failed ASSERT leaves only this helper: the calling test is marked failed but goes on.
void keepGhost(const std::string& dataDir, const std::string& part, const Puntos& path) {
  ASSERT_TRUE(RecorridoFantasma(ghostFile(dataDir, part)).RegistrarCarrera(path));
}

// Where the ghost stands this frame, or nothing while it is not shown.
std::optional<eng::Vec2> ghostAt(eng::World& world) {
  const FantasmaController* ghost = world.findByType<FantasmaController>();
  if (!ghost || !ghost->DevuelveVisible()) return std::nullopt;
  // The position is taken from the ghost's first child, not from the object that carries the
  // controller.
  const eng::Vec3 p = ghost->object().child(0)->position();
  return eng::Vec2{p.x, p.y};
}

// One try at a part: from the frame that loaded its scene to the next load, a position per frame
// (the scene's objects start on the frame after their load).
struct Try {
  std::string scene;
  // Both lists grow by one entry in the same frame, so one index means the same moment in player,
  // ghost and completedAt.
  std::vector<eng::Vec2> player;
  std::vector<std::optional<eng::Vec2>> ghost;
  std::optional<std::size_t> completedAt;  // the first frame that ended with the part complete
};

// Plays the world 1 solution replay from Level1.1 over `dataDir`, as a player playing it again.
std::vector<Try> playWorld1(const std::string& dataDir) {
  std::string error;
  auto data = eng::ReplayData::load(std::string(PROJECT_CONTENT_DIR) + "/replays/world1.replay",
                                    identity::kReplayMagic, error);
  EXPECT_TRUE(data) << error;
  if (!data) return {};
  // The run's record is static and survives the world, so it is cleared here to let a second call
  // start as the first did.
  RegistroCarrera::OlvidarCarrera();
  eng::HeadlessBackend headless;
  eng::ReplayBackend replay(headless, *data);
  eng::World world(replay, {.contentDir = PROJECT_CONTENT_DIR, .dataDir = dataDir});
  EXPECT_TRUE(world.loadSceneNow("Level1.1"));
  std::vector<Try> tries;
  eng::ObjectRef current;
  while (!replay.finished()) {
    eng::runFrame(replay, world);
    const PlayerController* player = world.findByType<PlayerController>();
    if (!player) continue;
    // Tries are told apart by the player object and not by the scene name: after the death
    // Level1.1 is loaded again under the same name, and the two tries would merge into one.
    if (current.get() != &player->object()) {
      current = &player->object();
      tries.push_back({world.sceneName(), {}, {}, {}});
    }
    Try& t = tries.back();
    const eng::Vec3 p = player->object().position();
    t.player.push_back({p.x, p.y});
    t.ghost.push_back(ghostAt(world));
    // The position was pushed just above, so size() - 1 is the current frame: completion seen with
    // 41 positions stored gives 40. Later frames leave it alone.
    if (player->DevuelveNivelCompletado() && !t.completedAt) t.completedAt = t.player.size() - 1;
  }
  return tries;
}

TEST(GhostRun, TheNextTryShowsTheBestRunFrameByFrameAndOnlyAFasterRunReplacesIt) {
  const std::string dataDir = playtest::freshDir();
  // Level1.2 holds a path faster than the replay's, Level1.3 a slower one.
  Puntos fast, slow;
  // A path has one point per step, so its length is its time: 5 points beat any real run of the
  // part, and 20000 lose to the replay's.
  for (int i = 0; i < 5; ++i) fast.push_back({0, 0.1f * static_cast<float>(i)});
  for (int i = 0; i < 20000; ++i) slow.push_back({-1, 0.0001f * static_cast<float>(i)});
  keepGhost(dataDir, "Level1.2", fast);
  keepGhost(dataDir, "Level1.3", slow);
  const auto fastBytes = eng::files::readAll(ghostFile(dataDir, "Level1.2"));

  const std::vector<Try> first = playWorld1(dataDir);
  ASSERT_EQ(first.size(), 4u) << "the replay dies once in Level1.1, then finishes each part";
  ASSERT_EQ(first[0].scene, "Level1.1");
  EXPECT_FALSE(first[0].completedAt);
  for (const Try* t : {&first[0], &first[1]}) {
    for (std::size_t f = 0; f < t->ghost.size(); ++f)
      ASSERT_FALSE(t->ghost[f]) << "a part never finished has no ghost (try at frame " << f << ")";
  }
  // Index 1 is the first frame that can show a ghost, because frame 0 is the load itself.
  EXPECT_TRUE(first[2].ghost[1]) << "Level1.2 shows the ghost it holds";
  EXPECT_EQ(eng::files::readAll(ghostFile(dataDir, "Level1.2")), fastBytes) << "a slower run keeps the best";
  // A file still holding the slow path would have exactly 20000 points, so a smaller count proves
  // the replacement.
  EXPECT_LT(RecorridoFantasma(ghostFile(dataDir, "Level1.3")).DevuelvePuntos().size(), slow.size())
      << "a faster run replaces it";

  // The same input runs over the folder the first pass left behind, so its ghosts are now the
  // first pass's own runs.
  const std::vector<Try> second = playWorld1(dataDir);
  ASSERT_EQ(second.size(), first.size());
  EXPECT_TRUE(second[0].ghost[1]) << "the try that dies shows the ghost too";
  // Only these tries can be compared: 1 is the finished Level1.1 and 3 is Level1.3. Try 0 died,
  // and the ghost of try 2 is the hand-made fast path.
  for (const std::size_t i : {1u, 3u}) {
    const Try& best = first[i];
    const Try& again = second[i];
    SCOPED_TRACE(best.scene);
    ASSERT_TRUE(best.completedAt);
    // Equal lengths show that a visible ghost does not alter the run, and they keep the index f
    // valid in both tries.
    ASSERT_EQ(again.ghost.size(), best.player.size());
    for (std::size_t f = 1; f <= *best.completedAt; ++f) {
      ASSERT_TRUE(again.ghost[f]) << "frame " << f;
      // Compared exactly, without a tolerance: the coordinates must come back from the file bit
      // for bit and the replay must be deterministic.
      EXPECT_EQ(again.ghost[f]->x, best.player[f].x) << "frame " << f;
      EXPECT_EQ(again.ghost[f]->y, best.player[f].y) << "frame " << f;
    }
    EXPECT_FALSE(again.ghost[*best.completedAt + 3]) << "the ghost goes once its run is over";
  }
}

class GhostInAPart : public playtest::GameplayTest {
 protected:
  // The base call comes first because it creates the data folder; the static record is then
  // cleared of what an earlier test left.
  void SetUp() override {
    GameplayTest::SetUp();
    RegistroCarrera::OlvidarCarrera();
  }
  // Valid only once a scene with a ghost is loaded, since the result of the search is dereferenced
  // unchecked.
  FantasmaController& ghost() { return *world().findByType<FantasmaController>(); }
};

TEST_F(GhostInAPart, TheOptionsSwitchHidesItAndShownItFollowsItsPathStepByStep) {
  Puntos path;
  // 150 points with x going from -2 to 2.47 at a constant height, so each step has its own
  // position and being one step off would show.
  for (int i = 0; i < 150; ++i) path.push_back({-2.0f + 0.03f * static_cast<float>(i), 1.0f});
  keepGhost(dataDir, "Level1.2", path);
  for (const int stored : {1, 0, -1, 7}) {  // -1: the key was never written
    SCOPED_TRACE(stored);
    if (stored >= 0)
      world().preferences().setInt(FantasmaController::kClaveOculto, stored);
    else
      world().preferences().deleteKey(FantasmaController::kClaveOculto);
    openLevel("Level1.2");
    // Only a stored 1 hides the ghost; 0, a missing key and an unexpected 7 all leave it shown.
    const bool shown = stored != 1;
    // 200 frames outlast the 150 points, so the loop also covers the ghost vanishing when its path
    // runs out.
    for (int f = 0; f < 200; ++f) {
      // The step count is read before the frame is run, so it belongs to the position on show: at
      // k = 149 the last point is expected, at k = 150 nothing.
      const std::size_t k = ghost().DevuelvePasos();
      const auto at = ghostAt(world());
      ASSERT_EQ(at.has_value(), shown && k < path.size()) << "after " << k << " steps";
      if (at) {
        EXPECT_EQ(at->x, path[k].x);
        EXPECT_EQ(at->y, path[k].y);
      }
      frame();
    }
  }
}

TEST_F(GhostInAPart, ItGoesThroughStarsAndWallsTakingAndKillingNothing) {
  // This first load only serves to read where the stars and the wall stand; the path made from
  // them is seen by the second load below.
  openLevel("Level1.1");
  Puntos path;
  for (eng::Object* star : world().findByName("Estrellas")->children())
    for (int i = 0; i < 15; ++i) path.push_back({star->position().x, star->position().y});
  eng::Object* wall = world().findByName("Limites")->child(0);
  // Staying 15 steps on each spot gives a collision time to be noticed, if the ghost could cause
  // one.
  for (int i = 0; i < 15; ++i) path.push_back({wall->position().x, wall->position().y});
  keepGhost(dataDir, "Level1.1", path);

  openLevel("Level1.1");
  // A reload would create another player, so the unchanged address shows that the same try lasted
  // through the whole path.
  const eng::Object* here = &player()->object();
  while (ghost().DevuelvePasos() < path.size()) frame();
  EXPECT_EQ(&player()->object(), here) << "the part was not reloaded";
  EXPECT_FALSE(player()->DevuelveMuerto());
  for (eng::Object* star : world().findByName("Estrellas")->children())
    EXPECT_FALSE(star->getBehaviour<EstrellaController>()->DevuelveEstrellaCogida()) << star->name();
}

TEST_F(GhostInAPart, ARunThatDiesLeavesNoGhostAndADamagedFileIsReportedAndReplaced) {
  openLevel("Level1.1");
  player()->AsignaMuerto(true);
  realSeconds(3, [&] { return player() && player()->started() && !player()->DevuelvePausado(); });
  EXPECT_FALSE(eng::files::exists(ghostFile(dataDir, "Level1.1")));

  const std::string file = ghostFile(dataDir, "Level1.2");
  // The file is written directly and not through RecorridoFantasma, so its folder has to be made
  // first.
  ASSERT_TRUE(eng::files::makeFolders(dataDir + "/ghosts"));
  ASSERT_TRUE(eng::files::writeAtomically(file, "SWGHOST\n not a path at all"));
  ASSERT_TRUE(eng::files::writeAtomically(dataDir + "/save.dat", GameData(1, false).serialize()));
  // The save's bytes are kept to show at the end that neither the damaged ghost nor the finished
  // part changed them.
  const auto save = eng::files::readAll(dataDir + "/save.dat");
  {
    // The capture has to be in place before the level opens, as the damaged file is read and
    // reported during the opening.
    flowtest::LogCapture log;
    openLevel("Level1.2");
    EXPECT_TRUE(log.said(file)) << "the damaged file is named";
  }
  EXPECT_FALSE(ghostAt(world()));
  // Each star in turn, then the part is done.
  for (eng::Object* star : world().findByName("Estrellas")->children()) {
    // The player is put straight onto each star and given a few frames there, so the touch is
    // registered before the next jump.
    player()->object().setPosition(star->position());
    realSeconds(0.1);
  }
  realSeconds(0.2);
  ASSERT_TRUE(player()->DevuelveNivelCompletado());
  // The damaged content is kept unchanged beside the ghost under the added .bad ending, while the
  // new run takes over the original name.
  EXPECT_EQ(eng::files::readAll(file + ".bad"), "SWGHOST\n not a path at all");
  EXPECT_GE(RecorridoFantasma(file).DevuelvePuntos().size(), 2u) << "the finished run is the ghost now";
  EXPECT_EQ(eng::files::readAll(dataDir + "/save.dat"), save);
}

}  // namespace
