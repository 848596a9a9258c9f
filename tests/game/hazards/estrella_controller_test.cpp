/*
 * Plays shipped levels and puts stars on the player to check what collecting them sets off. A star
 * with others left gives brief feedback, while the last one completes the part, stops the clock
 * and carries time and attempts into the next part. On a world's last part it also opens the level
 * complete screen and saves the unlocked world. The tests move stars rather than steer the player,
 * then let physics frames deliver the contact, so a level has to be open before the helpers are
 * used.
 */
#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/files.hpp"
#include "engine/physics/circle_collider.hpp"
#include "engine/render/particle_effect.hpp"
#include "game/flow/DataManager.hpp"
#include "game/flow/GameControl.hpp"
#include "game/flow/GameData.hpp"
#include "game/hazards/EstrellaController.hpp"
#include "game/hud/TiempoLevelController.hpp"
#include "game/player/gameplay_fixture.hpp"

namespace {

using playtest::GameplayTest;

class Stars : public GameplayTest {
 protected:
  // Looks the group up again on each call, so it follows the scene that is currently loaded.
  eng::Object& star(int i) { return *world().findByName("Estrellas")->child(static_cast<std::size_t>(i)); }
  // Puts stars right on the player: they are all entered in the same physics step.
  void bringToPlayer(std::initializer_list<int> stars) {
    for (int i : stars) star(i).setPosition(player()->object().position());
  }
  // The tests use two effects on the player's children: child 4 for a single star and child 3 for
  // completing the part.
  eng::ParticleEffect& effect(std::size_t child) {
    return *player()->object().child(child)->getBehaviour<eng::ParticleEffect>();
  }
  // The face on child 0 reads the flag "nivelCompletado" even for a single star, so a true value
  // does not mean that the level is completed.
  bool happyFace() {
    return player()->object().child(0)->getBehaviour<eng::Animator>()->getBool("nivelCompletado");
  }
};

TEST_F(Stars, AStarWithOthersLeftHidesItselfPlaysItsSoundAndGivesAShortHappyFace) {
  PlayerController& p = openLevel("Level1.1");
  bringToPlayer({0});
  frames(3);
  auto* first = star(0).getBehaviour<EstrellaController>();
  EXPECT_TRUE(first->DevuelveEstrellaCogida());
  EXPECT_TRUE(star(0).activeSelf()) << "the star itself stays, with its trigger and its sound";
  for (eng::Object* visual : star(0).children()) EXPECT_FALSE(visual->activeSelf());
  EXPECT_TRUE(star(0).getBehaviour<eng::AudioSource>()->isPlaying());
  EXPECT_TRUE(effect(4).isPlaying());
  EXPECT_FALSE(effect(3).isPlaying());
  EXPECT_TRUE(happyFace());
  EXPECT_FALSE(p.DevuelveNivelCompletado());
  // After a single star the flag has to drop again by itself; here 0.8 seconds are enough.
  realSeconds(0.8);
  EXPECT_FALSE(happyFace());
  EXPECT_FALSE(star(1).getBehaviour<EstrellaController>()->DevuelveEstrellaCogida());
}

TEST_F(Stars, OnlyThePlayerCollectsAndACollectedStarDoesNothingMore) {
  openLevel("Level1.1");
  // A plain dynamic body, untagged, rolls over star 1.
  eng::Object& ball = world().createObject("Pelota");
  ball.setPosition(star(1).position());
  // With gravity off the ball rests on the star, so the contact lasts through the frames that
  // follow.
  ball.addComponent<eng::Body>().setGravityScale(0);
  ball.addComponent<eng::CircleCollider>().setRadius(0.3f);
  frames(3);
  EXPECT_FALSE(star(1).getBehaviour<EstrellaController>()->DevuelveEstrellaCogida());

  bringToPlayer({0});
  frames(3);
  // Stops the feedback of the first pickup, so that the effect playing again would reveal a second
  // one.
  effect(4).stop();
  // Leave and come back: no new count, no new feedback.
  star(0).setPosition({-3.5f, 5.5f});
  // These frames let the contact end. Without them the return would not count as a new entry into
  // the star.
  frames(3);
  bringToPlayer({0});
  frames(3);
  EXPECT_FALSE(effect(4).isPlaying());
}

TEST_F(Stars, TwoLastStarsAtOnceCompleteThePartOnceAndCarryTheTimeOn) {
  PlayerController& p = openLevel("Level1.1");
  // Takes one star early, which leaves exactly two to arrive in the same step.
  bringToPlayer({0});
  frames(3);
  // Lets the clock pass one second, so that the time carried to the next part is not zero.
  realSeconds(1);
  bringToPlayer({1, 2});
  frames(3);
  EXPECT_TRUE(p.DevuelveNivelCompletado());
  EXPECT_EQ(body().type(), eng::BodyType::Kinematic);
  EXPECT_FLOAT_EQ(speed(), 0);
  EXPECT_FALSE(p.object().child(1)->activeSelf());
  // Completing twice would start a second burst and could leave more particles than one burst
  // holds.
  EXPECT_EQ(effect(3).particles().size(), static_cast<std::size_t>(effect(3).count))
      << "one completion, one burst";
  auto* timer = world().findByType<TiempoLevelController>();
  ASSERT_NE(timer, nullptr);
  EXPECT_FALSE(timer->DevuelveTiempoIniciado());
  // The time is copied before the scene changes, because the timer belongs to the level that is
  // about to go.
  const float seconds = timer->DevuelveSeconds(), hundredths = timer->DevuelveMiliS();
  EXPECT_GE(seconds, 1);
  realSeconds(3, [&] { return world().sceneName() == "Level1.2"; });
  ASSERT_EQ(world().sceneName(), "Level1.2");
  // Looked up after the load, to check the DataManager that the new part really uses.
  auto* data = world().findByType<DataManager>();
  EXPECT_FLOAT_EQ(data->DevuelveTiempoCambioParteSeconds(), seconds);
  EXPECT_FLOAT_EQ(data->DevuelveTiempoCambioParteMiliS(), hundredths);
  EXPECT_EQ(data->DevuelveIntentos(), 1);
}

}  // namespace

namespace {

struct Unlock {
  int savedWorld;
  int expectedWorld;
};
// GoogleTest finds this overload by the argument's type and uses it to print the row when a case
// fails.
void PrintTo(const Unlock& row, std::ostream* out) {
  *out << "saved world " << row.savedWorld << ", expected " << row.expectedWorld;
}

class WorldUnlock : public Stars, public testing::WithParamInterface<Unlock> {};

// The last star of a world's last part opens the level complete screen and unlocks the next world,
// never locking one that was already reached.
TEST_P(WorldUnlock, TheLastPartUnlocksTheNextWorldOnlyWhenItIsNew) {
  const Unlock u = GetParam();
  // The save must exist before the level opens, so that the game starts from this row's world.
  ASSERT_TRUE(eng::files::writeAtomically(dataDir + "/save.dat", GameData(u.savedWorld, false).serialize()));
  PlayerController& p = openLevel("Level1.3");
  bringToPlayer({0, 1, 2});
  realSeconds(3.5);
  EXPECT_TRUE(p.DevuelveNivelCompletado());
  // World 1 is being completed, so the result is the larger of the saved world and 2: 1 becomes 2,
  // 2 stays 2 and 5 stays 5. The file is checked as well as the value in memory.
  EXPECT_EQ(world().findByType<DataManager>()->DevuelveMundo(), u.expectedWorld);
  std::string error;
  const auto saved = GameData::deserialize(eng::files::readAll(dataDir + "/save.dat").value_or(""), error);
  ASSERT_TRUE(saved) << error;
  EXPECT_EQ(saved->_world, u.expectedWorld);
  eng::Object* screen = world().findByName("CanvasLevelComplete");
  ASSERT_NE(screen, nullptr);
  // The screen turns on its children in stages, so having the six active shows that the sequence
  // ran to its end within the wait.
  for (std::size_t i = 0; i < 6; ++i) EXPECT_TRUE(screen->child(i)->activeSelf()) << "child " << i;
}

INSTANTIATE_TEST_SUITE_P(SavedWorlds, WorldUnlock, testing::Values(Unlock{1, 2}, Unlock{2, 2}, Unlock{5, 5}),
                         [](const testing::TestParamInfo<Unlock>& info) {
                           // Test names may hold only letters, digits and underscores, and must be
                           // unique. The saved world differs in each row, which keeps them apart.
                           return "saved_" + std::to_string(info.param.savedWorld);
                         });

}  // namespace
