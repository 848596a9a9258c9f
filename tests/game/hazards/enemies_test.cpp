// Chasing enemies and their faces, and the wake-up areas of both enemy kinds.

#include "engine/physics/body.hpp"
#include "engine/physics/circle_collider.hpp"
#include "game/hazards/BolaDisparoController.hpp"
#include "game/hazards/Enemigo1Controller.hpp"
#include "game/hazards/EnemigoTiradorController.hpp"
#include "game/hazards/hazard_fixture.hpp"

#include <functional>
#include <string>

namespace {

class Chasers : public hazardtest::HazardTest {
 protected:
  // One frame is one physics step here, so that a move can be measured step by step.
  void SetUp() override {
    HazardTest::SetUp();
    backend.setFrameSeconds(eng::Time::kFixedStep);
  }
  Enemigo1Controller& chaser(eng::Vec2 at, bool parado, float speed = 2, float stop = 1) {
    eng::Object& o = place("Enemigo1", at);
    auto& e = *o.getBehaviour<Enemigo1Controller>();
    e.parado = parado;
    e.speed = speed;
    e.stopDistance = stop;
    return e;
  }
  // What the enemy chases: the player's first child.
  eng::Vec2 target() { return player()->object().child(0)->position().xy(); }
  eng::Object& face(Enemigo1Controller& e) { return *e.object().find("Cara"); }
};

TEST_F(Chasers, StopsAtTheStopDistanceAndOtherwiseGlidesAtMostSpeedTimesStepWithoutOvershooting) {
  struct Case {
    float stop;   // stopDistance
    float from;   // distance to the target before the step
    float moved;  // how far the step moves it
  };
  // speed 2: at most 0.04 a step.
  const Case cases[] = {
      {2, 2, 0},           // exactly at the stop distance: no move
      {2, 2.001f, 0.04f},  // a hair farther: a full step, even past the stop distance
      {2, 2.5f, 0.04f},
      {0, 0.01f, 0.01f},  // closer than a step: it lands on the target, not beyond
  };
  spawnPlayer({0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE("stop " + std::to_string(c.stop) + ", from " + std::to_string(c.from));
    Enemigo1Controller& e = chaser({20, 20}, false, 2, c.stop);
    frame();  // its first frame: it takes the player
    e.object().setPosition(eng::Vec3(target() + eng::Vec2{c.from, 0}, 0.5f));
    const eng::Vec2 before = e.object().position().xy();
    frame();
    const eng::Vec3 after = e.object().position();
    EXPECT_NEAR(eng::Vec2::distance(before, after.xy()), c.moved, 1e-4f);
    EXPECT_NEAR(after.y, target().y, 1e-5f) << "along the line to the target";
    EXPECT_EQ(after.z, c.moved > 0 ? 0.0f : 0.5f) << "a move writes depth 0, no move writes nothing";
    world().destroy(e.object());
    frame();
  }
}

TEST_F(Chasers, WithoutAPlayerNothingMovesOrShoots) {
  Enemigo1Controller& e = chaser({1, 1}, false);
  eng::Object& shooter = place("EnemigoTirador", {-3, 0});
  shooter.getBehaviour<EnemigoTiradorController>()->parado = false;
  place("EnemigoTiradorPared", {3, 0});
  const eng::Vec2 faceAt = face(e).localPosition().xy();
  realSeconds(2);
  EXPECT_EQ(e.object().position().xy(), (eng::Vec2{1, 1}));
  EXPECT_EQ(shooter.position().xy(), (eng::Vec2{-3, 0}));
  EXPECT_EQ(face(e).localPosition().xy(), faceAt);
  EXPECT_TRUE(world().findAllByType<BolaDisparoController>().empty());
}

TEST_F(Chasers, ASleepingEnemyWaitsForThePlayerInItsWakeUpArea) {
  spawnPlayer({0, 0});
  Enemigo1Controller& e = chaser({6, 0}, true, 2, 0.5f);
  eng::Object& area = *e.object().find("Despertar");
  // Another body in the area wakes nothing.
  eng::Object& ball = world().createObject("Pelota");
  ball.setPosition({6, 0.5f, 0});
  ball.addComponent<eng::Body>().setGravityScale(0);
  ball.addComponent<eng::CircleCollider>().setRadius(0.3f);
  steps(5);
  EXPECT_TRUE(e.parado);
  EXPECT_TRUE(area.activeSelf());
  EXPECT_EQ(e.object().position().xy(), (eng::Vec2{6, 0}));
  EXPECT_EQ(face(e).localPosition().xy(), (eng::Vec2{0, 0})) << "a sleeping enemy does not look";

  e.object().setPosition({1.5f, 0, 0});  // its area now holds the player
  steps(2);
  EXPECT_FALSE(e.parado);
  EXPECT_FALSE(area.activeSelf()) << "the area fires once";
  EXPECT_LT(e.object().position().x, 1.5f);
  EXPECT_FLOAT_EQ(face(e).localPosition().x, -0.25f) << "the face leans to the player's side";
  EXPECT_FLOAT_EQ(face(e).localPosition().y, 0.0f);
}

TEST_F(Chasers, WhileThePlayerIsOutOfPlayTheEnemyHoldsAndItsBodyStopsEveryStep) {
  struct Case {
    const char* state;
    std::function<void(PlayerController&)> apply;
  };
  const Case cases[] = {
      {"dead", [](PlayerController& p) { p.AsignaMuerto(true); }},
      {"held", [](PlayerController& p) { p.AsignarPausa(true); }},
      {"done", [](PlayerController& p) { p.AsignarNivelCompletado(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    PlayerController& p = spawnPlayer({0, 0});
    Enemigo1Controller& e = chaser({3, 0}, false, 2, 0.5f);
    steps(1);
    ASSERT_LT(e.object().position().x, 3.0f) << "it chases while the player plays";
    c.apply(p);
    auto& body = *e.object().getBehaviour<eng::Body>();
    const eng::Vec2 still = e.object().position().xy();
    const eng::Vec2 faceAt = face(e).localPosition().xy();
    for (int i = 0; i < 3; ++i) {
      body.setVelocity({1, 1});
      frame();
      EXPECT_EQ(body.velocity(), (eng::Vec2{0, 0}));
    }
    EXPECT_EQ(e.object().position().xy(), still);
    EXPECT_EQ(face(e).localPosition().xy(), faceAt);
    world().destroy(e.object());
    world().destroy(p.object());
    frame();
  }
}

TEST_F(Chasers, TheRoamingShooterWakesAndChasesLikeTheChaser) {
  spawnPlayer({0, 0});
  eng::Object& o = place("EnemigoTirador", {1.5f, 0});
  auto& e = *o.getBehaviour<EnemigoTiradorController>();
  ASSERT_TRUE(e.parado) << "the prefab sleeps";
  e.speed = 2;
  e.stopDistance = 0.5f;
  steps(3);
  EXPECT_FALSE(e.parado);
  EXPECT_FALSE(o.find("Despertar")->activeSelf());
  EXPECT_LT(o.position().x, 1.5f);
  EXPECT_FLOAT_EQ(o.find("Cara")->localPosition().x, -0.25f);
}

}  // namespace
