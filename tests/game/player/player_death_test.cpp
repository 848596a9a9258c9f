#include "engine/audio/audio_system.hpp"
#include "engine/physics/circle_collider.hpp"
#include "engine/render/sprite.hpp"
#include "game/flow/DataManager.hpp"
#include "game/flow/GameControl.hpp"
#include "game/player/gameplay_fixture.hpp"

namespace {

using playtest::GameplayTest;

// Sends the player at the first bar of Level1.1, which is tagged "Platform".
void runIntoTheBar(PlayerController& p, eng::World& w) {
  eng::Object* bar = w.findByName("Muro1");
  ASSERT_NE(bar, nullptr);
  // From 0.8 below the bar's position at 4 units per second, contact takes at most about 0.2 s if
  // nothing slows the player, well within the waits below.
  p.object().setPosition(bar->position() + eng::Vec3{0, -0.8f, 0});
  p.object().getBehaviour<eng::Body>()->setVelocity({0, 4});
}

TEST_F(GameplayTest, ADeadlyTouchKillsOnceCountsOneAttemptAndRestartsThePartWithTheBasicOpening) {
  PlayerController& p = openLevel("Level1.1");
  runIntoTheBar(p, world());
  realSeconds(0.5, [&] { return p.DevuelveMuerto(); });
  ASSERT_TRUE(p.DevuelveMuerto());
  // This pointer is read again after the reload, so the test relies on the DataManager outliving
  // the scene.
  auto* data = world().findByType<DataManager>();
  EXPECT_TRUE(data->DevuelveMuerto());
  frames(2);
  // The counter starts at 1 with a fresh data folder, so one death makes it 2.
  EXPECT_EQ(data->DevuelveIntentos(), 2);
  EXPECT_FLOAT_EQ(p.object().getBehaviour<eng::Sprite>()->color.a, 0) << "the character vanishes";
  EXPECT_EQ(p.object().child(1)->getBehaviour<eng::CircleCollider>(), nullptr) << "the body check is spent";
  p.AsignaMuerto(true);  // a shot landing in the same moment
  frames(2);
  EXPECT_EQ(data->DevuelveIntentos(), 2) << "one death, one attempt";

  // From here p serves only as an address to compare, since its object goes with the old scene.
  realSeconds(4, [&] { return world().findByType<PlayerController>() != &p; });
  PlayerController* again = world().findByType<PlayerController>();
  ASSERT_NE(again, nullptr);
  ASSERT_NE(again, &p) << "the part was not reloaded";
  EXPECT_EQ(world().sceneName(), "Level1.1");
  EXPECT_FALSE(again->DevuelveMuerto());
  EXPECT_FALSE(data->DevuelveMuerto())
      << "the new scene has opened with the basic opening and cleared the flag";
  EXPECT_EQ(data->DevuelveIntentos(), 2);
}

// A death buzzes the phone once, briefly, as it is heard; with the sound switched off (the master
// volume at 0) the next death is neither heard nor felt.
TEST_F(GameplayTest, ADeathIsFeltOnceWhileTheSoundIsOn) {
  PlayerController* p = &openLevel("Level1.1");
  runIntoTheBar(*p, world());
  realSeconds(0.5, [&] { return p->DevuelveMuerto(); });
  ASSERT_TRUE(p->DevuelveMuerto());
  p->AsignaMuerto(true);  // a second hit in the same moment
  frames(30);
  EXPECT_EQ(backend.vibrations(), std::vector<int>{PlayerController::kVibracionMuerteMs});

  realSeconds(
      4, [&] { return player() && player() != p && player()->started() && !player()->DevuelvePausado(); });
  p = player();
  ASSERT_TRUE(p && !p->DevuelvePausado()) << "the part did not restart";
  world().system<eng::AudioSystem>().setMasterVolume(0);  // the options' sound switch
  runIntoTheBar(*p, world());
  realSeconds(0.5, [&] { return p->DevuelveMuerto(); });
  ASSERT_TRUE(p->DevuelveMuerto());
  frames(30);
  EXPECT_EQ(backend.vibrations().size(), 1u) << "felt with the sound off";
}

TEST_F(GameplayTest, AnInvinciblePlayerJustBumpsIntoDeadlyThings) {
  PlayerController& p = openLevel("Level1.1");
  p.AsignaInvencible(true);
  runIntoTheBar(p, world());
  // Waits the full second with no early stop, so a late death would be caught too.
  realSeconds(1);
  EXPECT_FALSE(p.DevuelveMuerto());
  EXPECT_NE(p.object().child(1)->getBehaviour<eng::CircleCollider>(), nullptr);
}

}  // namespace
