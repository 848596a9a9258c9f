#include "engine/physics/circle_collider.hpp"
#include "engine/render/sprite.hpp"
#include "game/player/CaraController.hpp"
#include "game/player/PlayerController.hpp"
#include "game/player/gameplay_fixture.hpp"

#include <algorithm>

namespace {

using playtest::GameplayTest;

// Ghosts already marked for destruction are left out. The pointers are not owning, so use them
// before running another frame, which may destroy the objects.
std::vector<eng::Object*> ghosts(eng::World& w) {
  std::vector<eng::Object*> out;
  for (const auto& o : w.objects())
    if (o->name() == "ImagenDash" && !o->markedForDestruction()) out.push_back(o.get());
  return out;
}

TEST_F(GameplayTest, SteeringNeverPushesPastTheSpeedLimit) {
  PlayerController& p = spawnPlayer();
  EXPECT_FLOAT_EQ(p.DevuelveMaxSpeed(), 4.0f);
  float fastest = 0;
  press({100, 800});
  // 120 frames at 1/60 s are two seconds of steering: the peak shows that the limit holds
  // throughout, the final speed that it is really reached.
  for (int i = 0; i < 120; ++i) {
    moveBy({7, 0});
    fastest = std::max(fastest, speed());
  }
  EXPECT_LE(fastest, 4.0f + 1e-4f);
  EXPECT_GT(speed(), 3.8f);
  EXPECT_GT(body().velocity().x, 0);
}

TEST_F(GameplayTest, DashStartsFromRestInTheFlickDirectionThenCutsBackWithThreeFadingGhosts) {
  PlayerController& p = spawnPlayer();
  // Cruise to the right first: the dash forgets that motion.
  press({100, 800});
  for (int i = 0; i < 60; ++i) moveBy({7, 0});
  release();
  press({500, 800});
  moveBy({0, 10});
  moveBy({0, 45});
  release();
  ASSERT_TRUE(p.DevuelveDash());
  float burst = 0;
  while (p.DevuelveDash()) {
    frame();
    burst = std::max(burst, speed());
    // Above 4.5 the speed can't be plain steering, which stops at 4, so the direction is checked
    // on the burst alone. Had the cruise of 4 to the right survived under a burst of 12 upwards,
    // the angle would be about 72 degrees, not 90.
    if (speed() > 4.5f) {
      EXPECT_NEAR(std::atan2(body().velocity().y, body().velocity().x) * eng::kRadToDeg, 90, 1);
    }
  }
  EXPECT_GT(burst, 8.0f);  // 600 for one step of 0.02 s on a body of mass 1: 12 units per second
  EXPECT_LE(speed(), 4.0f + 1e-4f);
  const auto made = ghosts(world());
  ASSERT_EQ(made.size(), 3u);
  for (eng::Object* g : made) {
    ASSERT_EQ(g->childCount(), 1u);
    EXPECT_EQ(g->child(0)->name(), "CaraDash");
    EXPECT_LE(g->getBehaviour<eng::Sprite>()->color.a, 0.3f + 1e-6f);
    EXPECT_EQ(g->getBehaviour<eng::Sprite>()->sortingLayer,
              p.object().getBehaviour<eng::Sprite>()->sortingLayer);
  }
  realSeconds(0.6);
  EXPECT_TRUE(ghosts(world()).empty());
}

TEST_F(GameplayTest, SteeringDuringADashCutsTheBurstBackAtOnce) {
  PlayerController& p = spawnPlayer();
  // Direct calls skip the touch reader, so the dash and the steering, both at angle 0, are pending
  // for the same physics step.
  p.CrearDash(0);
  p.AsignarTocando(0);
  frame();  // one physics step: dash start, then the steering push and its clamp
  EXPECT_LE(speed(), 4.0f + 1e-4f);
  EXPECT_TRUE(p.DevuelveDash());
}

TEST_F(GameplayTest, FreezeStopsTheBodyAndThawLeavesItAtRestWithItsPartsBack) {
  PlayerController& p = spawnPlayer();
  // A moving start, about 3.2 units per second, makes the zero speed after the thaw meaningful:
  // the old velocity must not come back.
  body().setVelocity({3, 1});
  p.CongelarPlayer();
  eng::Object& o = p.object();
  EXPECT_EQ(body().type(), eng::BodyType::Kinematic);
  EXPECT_FALSE(o.child(1)->getBehaviour<eng::CircleCollider>()->enabled());
  EXPECT_FALSE(o.child(0)->getBehaviour<CaraController>()->enabled());
  frames(5);
  p.DescongelarPlayer();
  EXPECT_EQ(body().type(), eng::BodyType::Dynamic);
  EXPECT_FLOAT_EQ(speed(), 0);
  EXPECT_TRUE(o.child(1)->getBehaviour<eng::CircleCollider>()->enabled());
  EXPECT_TRUE(o.child(0)->getBehaviour<CaraController>()->enabled());
}

TEST_F(GameplayTest, FaceSitsCentredAtRestLeansWithTheMotionAndIgnoresTheFirstUntouchedAngle) {
  PlayerController& p = spawnPlayer();
  eng::Object& face = *p.object().child(0);
  frames(3);
  EXPECT_NEAR(face.localPosition().x, 0, 1e-5);
  EXPECT_NEAR(face.localPosition().y, 0, 1e-5);
  // A finger down that has not steered yet: the untouched angle 0 does not pull the face.
  press({500, 800});
  holdStill(5);
  EXPECT_NEAR(face.localPosition().x, 0, 1e-5);
  release();
  // Without drag the body keeps its 4 units per second over the next frames, so the expected lean
  // is exact.
  body().setLinearDrag(0);
  body().setVelocity({4, 0});
  frames(3);
  EXPECT_NEAR(face.localPosition().x, 0.2f, 1e-4);  // 4 / 10, held to the 0.2 square
  EXPECT_NEAR(face.localPosition().y, 0, 1e-4);
  // Steering upwards: the face settles towards (cos, sin) / 3.5.
  press({500, 800});
  // Forty frames give the face time to settle at 1 / 3.5, about 0.286. That lies beyond the 0.2
  // square, so the limit for untouched motion does not apply while steering.
  for (int i = 0; i < 40; ++i) moveBy({0, 8});
  EXPECT_NEAR(face.localPosition().y, 1 / 3.5f, 0.01);
}

// The level hints stay up until the player does what they teach: the first steering push hides
// the movement hint, the first dash the dash hint.
TEST_F(GameplayTest, EachHintGoesAtTheFirstMoveItTeaches) {
  struct Row {
    const char* scene;
    const char* hint;
    bool flick;  // a dash rather than a steer
  };
  for (const Row& row : {Row{"Level1.1", "Tutorial", false}, Row{"Level1.2", "TutorialDash", true}}) {
    SCOPED_TRACE(row.scene);
    PlayerController& p = openLevel(row.scene);
    eng::Object* hint = world().findByName(row.hint);
    ASSERT_NE(hint, nullptr);
    press({500, 800});
    holdStill(3);
    EXPECT_TRUE(hint->activeSelf()) << "a finger at rest teaches nothing";
    if (row.flick) {
      moveBy({0, 10});
      moveBy({0, 45});
      release();
      ASSERT_TRUE(p.DevuelveDash());
    } else {
      for (int i = 0; i < 5; ++i) moveBy({7, 0});
      release();
    }
    frames(2);  // a physics step at least
    EXPECT_FALSE(hint->activeSelf());
  }
}

}  // namespace
