// Shooters and their shots: the firing band, bursts and rests and their clocks, continuous fire,
// aiming, what stops a shot, one death per hit, shots that leave the level, and shooters missing
// their parts.

#include "engine/physics/body.hpp"
#include "engine/physics/box_collider.hpp"
#include "game/flow/DataManager.hpp"
#include "game/hazards/BolaDisparoController.hpp"
#include "game/hazards/EnemigoTiradorController.hpp"
#include "game/hazards/EnemigoTiradorParedController.hpp"
#include "game/hazards/hazard_fixture.hpp"

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

class Shooters : public hazardtest::HazardTest {
 protected:
  // A wall shooter at `at` firing one shot per burst with no rest. Its shots stay where they are
  // made (no push), so none leaves, hits or ends: every shot made is still there to count.
  EnemigoTiradorParedController& wallShooter(eng::Vec2 at) {
    eng::Object& o = place("EnemigoTiradorPared", at);
    auto& t = *o.getBehaviour<EnemigoTiradorParedController>();
    t.DisparosMin = t.DisparosMax = 1;
    t.tiempoDescansoMin = t.tiempoDescansoMax = 0;
    t.fuerzaDisparo = 0;
    return t;
  }
  std::vector<BolaDisparoController*> shots() { return world().findAllByType<BolaDisparoController>(); }
  // A block tagged `tag` with a solid box.
  eng::Object& block(eng::Vec2 at, const char* tag) {
    eng::Object& o = world().createObject("Bloque");
    o.setTag(tag);
    o.setPosition({at.x, at.y, 0});
    o.addComponent<eng::BoxCollider>().setSize({0.5f, 4});
    return o;
  }
  DataManager& dataManager() {
    world().instantiate(eng::Template{.prefab = "DataManager", .object = {}}, {0, 0});
    return *world().findByType<DataManager>();
  }
  // Empties the world between the rows of a table.
  void clear() {
    for (eng::Object* root : world().roots()) world().destroy(*root);
    frame();
  }
};

TEST_F(Shooters, TheBandIsStrict) {
  struct Case {
    float dy;  // shooter y minus player y
    bool fires;
  };
  const Case cases[] = {{2.0f, false}, {-2.0f, false}, {1.99f, true}, {-1.99f, true}, {0.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("dy " + std::to_string(c.dy));
    spawnPlayer({0, -30});
    auto& t = wallShooter({-20, -30 + c.dy});
    t.alturaArea = 2;
    realSeconds(0.6);  // the first check comes after 0.5 game seconds
    EXPECT_EQ(!shots().empty(), c.fires);
    clear();
  }
}

TEST_F(Shooters, BurstSizesAreDrawnFromMinUpToButNotIncludingMax) {
  struct Case {
    int min, max;
    std::set<int> sizes;
  };
  const Case cases[] = {
      {2, 5, {2, 3, 4}},
      {3, 3, {3}},
      {4, 2, {4}},  // max below min: min
      {0, 0, {0}},  // no shot, yet the burst and its rest run
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
    spawnPlayer({0, 0});
    auto& t = wallShooter({-3, 0});
    t.DisparosMin = c.min;
    t.DisparosMax = c.max;
    t.cadenciaDisparo = 0.05f;
    std::set<int> seen;
    std::size_t before = 0;
    int bursts = 0;
    bool firing = false;
    for (int f = 0; bursts < 30 && f < 5000; ++f) {
      frame();
      if (firing && !t.DevuelveDisparando()) {
        seen.insert(static_cast<int>(shots().size() - before));
        before = shots().size();
        ++bursts;
      }
      firing = t.DevuelveDisparando();
    }
    EXPECT_EQ(bursts, 30);
    EXPECT_EQ(seen, c.sizes);
    clear();
  }
}

TEST_F(Shooters, BurstsAndRestsRunOnRealTimeAndChecksOnGameTime) {
  spawnPlayer({0, 0});
  auto& t = wallShooter({-3, 0});
  t.DisparosMin = t.DisparosMax = 3;
  t.tiempoDescansoMin = t.tiempoDescansoMax = 1;
  t.cadenciaDisparo = 0.2f;
  world().time().setTimeScale(0);
  realSeconds(1.0);
  EXPECT_TRUE(shots().empty()) << "the first check waits for 0.5 game seconds";
  world().time().setTimeScale(1);
  realSeconds(0.55);
  ASSERT_EQ(shots().size(), 1u);
  world().time().setTimeScale(0);  // paused mid-burst: the burst and its rest go on
  realSeconds(0.5);
  EXPECT_EQ(shots().size(), 3u);
  realSeconds(1.2);  // the last wait (0.2) and the rest (1) are over
  EXPECT_FALSE(t.DevuelveDisparando());
  EXPECT_EQ(shots().size(), 3u) << "no check while paused";
  world().time().setTimeScale(1);
  realSeconds(0.25);
  EXPECT_EQ(shots().size(), 4u) << "the next check starts a new burst";
}

TEST_F(Shooters, ContinuousFireShootsOncePerCheckAndACadenceOfZeroOrLessDoesNotSpin) {
  struct Case {
    float cadence;
    std::size_t min, max;  // shots over two seconds of checks
  };
  // A cadence of 0 or less checks once a physics step (50 a second).
  const Case cases[] = {{0.25f, 7, 9}, {0.0f, 98, 102}, {-1.0f, 98, 102}};
  for (const Case& c : cases) {
    SCOPED_TRACE("cadence " + std::to_string(c.cadence));
    spawnPlayer({0, 0});
    auto& t = wallShooter({-3, 0});
    t.disparoContinuo = true;
    t.cadenciaDisparo = c.cadence;
    realSeconds(0.5);
    const std::size_t before = shots().size();
    realSeconds(2.0);
    const std::size_t n = shots().size() - before;
    EXPECT_GE(n, c.min);
    EXPECT_LE(n, c.max);
    EXPECT_FALSE(t.DevuelveDisparando());
    clear();
  }
}

TEST_F(Shooters, TheRoamingShooterHoldsItsFireWhileThePlayerIsHeldAndTheWallShooterDoesNot) {
  PlayerController& p = spawnPlayer({0, 0});
  p.AsignarPausa(true);
  eng::Object& roaming = place("EnemigoTirador", {3, 0});
  auto& r = *roaming.getBehaviour<EnemigoTiradorController>();
  r.parado = false;
  r.cadenciaDisparo = 0.1f;
  r.fuerzaDisparo = 0;
  r.DisparosMin = r.DisparosMax = 1;
  r.tiempoDescansoMin = r.tiempoDescansoMax = 5;
  wallShooter({-3, 3});
  realSeconds(0.45);
  EXPECT_TRUE(shots().empty());
  realSeconds(0.2);
  ASSERT_EQ(shots().size(), 1u);
  EXPECT_LT(shots()[0]->object().position().x, 0.0f) << "the wall shooter's";
  p.AsignarPausa(false);
  realSeconds(0.15);
  ASSERT_EQ(shots().size(), 2u) << "released, the roaming shooter fires at its next check";
  EXPECT_GT(shots()[1]->object().position().x, 0.0f);
}

TEST_F(Shooters, LeadAimAtRestIsPlainAimAndTheAimIsTakenInTheMuzzlesFrame) {
  struct Case {
    bool lead;
    eng::Vec2 playerVelocity;
    float muzzleRotation;  // degrees
    eng::Vec2 aimedAt;     // relative to the player
  };
  const Case cases[] = {
      {false, {0, 0}, 0, {0, 0}},  {true, {0, 0}, 0, {0, 0}},  // at rest, lead aim is plain aim
      {false, {0, 2}, 0, {0, 0}},                              // plain aim ignores the velocity
      {true, {0, 2}, 0, {0, 2}},                               // lead: where the player is one second later
      {false, {0, 0}, 90, {0, 0}},  // a turned muzzle turns the shot back by as much
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lead ? "lead" : "plain") + ", vy " + std::to_string(c.playerVelocity.y) +
                 ", muzzle " + std::to_string(c.muzzleRotation));
    PlayerController& p = spawnPlayer({0, 0});
    p.object().getBehaviour<eng::Body>()->setLinearDrag(0);
    eng::Object& o = place("EnemigoTirador", {4, 0});
    auto& t = *o.getBehaviour<EnemigoTiradorController>();
    t.parado = false;
    t.speed = 0;
    t.disparoPredecirPosPlayer = c.lead;
    t.disparoContinuo = true;
    t.cadenciaDisparo = 0.1f;
    t.fuerzaDisparo = 250;
    o.child(0)->setRotation(c.muzzleRotation);
    std::vector<BolaDisparoController*> s;
    for (int f = 0; f < 60 && (s = shots()).empty(); ++f) {
      p.object().getBehaviour<eng::Body>()->setVelocity(c.playerVelocity);
      frame();
    }
    ASSERT_EQ(s.size(), 1u);
    const eng::Object& muzzle = *o.child(0);
    const eng::Vec2 aim = p.object().position().xy() + c.aimedAt - muzzle.position().xy();
    const float expected = std::atan2(aim.y, aim.x) * eng::kRadToDeg - c.muzzleRotation;
    const eng::Vec2 v = s[0]->object().getBehaviour<eng::Body>()->velocity();
    EXPECT_NEAR(v.x, std::cos(expected * eng::kDegToRad) * 5, 1e-3f);
    EXPECT_NEAR(v.y, std::sin(expected * eng::kDegToRad) * 5, 1e-3f);
    EXPECT_NEAR(s[0]->object().position().y, muzzle.position().y - 0.1f, 1e-5f)
        << "made just below the muzzle";
    clear();
  }
}

TEST_F(Shooters, PlatformAndLimitesLetShotsThroughAndUntaggedStopsThem) {
  struct Case {
    const char* tag;
    bool passes;
  };
  const Case cases[] = {{"Platform", true}, {"Limites", true}, {"Sensor", true}, {"Untagged", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    spawnPlayer({0, -30});
    auto& t = wallShooter({-3, 0});
    t.alturaArea = 100;
    t.fuerzaDisparo = 250;  // 5 units a second
    t.cadenciaDisparo = 5;  // one shot in the test's time
    block({0, 0}, c.tag);
    realSeconds(0.55);
    ASSERT_EQ(shots().size(), 1u);
    BolaDisparoController* shot = shots()[0];
    realSeconds(1.2);  // through the block and beyond
    EXPECT_EQ(!shots().empty(), c.passes);
    if (c.passes) {
      EXPECT_GT(shot->object().position().x, 1.0f);
    }
    clear();
  }
}

TEST_F(Shooters, TwoShotsInOneStepCountOneDeathAndIgnoreInvincibility) {
  DataManager& data = dataManager();
  PlayerController& p = spawnPlayer({0, 0});
  const int attempts = data.DevuelveIntentos();
  p.AsignaInvencible(true);
  const eng::ObjectRef a = &place("BolaDisparo", {0.2f, 0});
  const eng::ObjectRef b = &place("BolaDisparo", {-0.2f, 0});
  steps(2);
  EXPECT_TRUE(p.DevuelveMuerto());
  EXPECT_EQ(data.DevuelveIntentos(), attempts + 1);
  EXPECT_FALSE(a) << "a shot that hits the player ends";
  EXPECT_FALSE(b);
}

TEST_F(Shooters, ShotsEndWhenThePlayerDiesUnlessToldOtherwise) {
  spawnPlayer({0, 0});
  auto& keep = *place("BolaDisparo", {3, 3}).getBehaviour<BolaDisparoController>();
  keep.destruirPlayerMuerto = false;
  place("BolaDisparo", {-3, 3});
  steps(1);
  player()->AsignaMuerto(true);
  steps(1);
  ASSERT_EQ(shots().size(), 1u);
  EXPECT_EQ(shots()[0], &keep);
}

TEST_F(Shooters, AStrayShotEndsFarOutsideTheBounds) {
  spawnPlayer({0, 0});
  world().instantiate(eng::Template{.prefab = "Bounds", .object = {}}, {0, 0});
  const float top = BolaDisparoController::levelBounds(world()).max.y;
  eng::Object& out = place("BolaDisparo", {-2, 3});
  eng::Object& in = place("BolaDisparo", {2, 5});
  frame();
  out.setPosition({0, top + BolaDisparoController::kMargin + 0.5f, 0});
  in.setPosition({0, top + BolaDisparoController::kMargin - 0.5f, 0});
  const eng::ObjectRef gone = &out;
  steps(1);
  EXPECT_FALSE(gone);
  EXPECT_TRUE(in.activeSelf()) << "within the margin it flies on";
}

TEST_F(Shooters, TouchingAWallShooterKillsOnceAndDisablesItsTrigger) {
  DataManager& data = dataManager();
  PlayerController& p = spawnPlayer({0, 0});
  const int attempts = data.DevuelveIntentos();
  auto& t = wallShooter({0.5f, 0});
  t.pausado = true;
  steps(2);
  EXPECT_TRUE(p.DevuelveMuerto());
  EXPECT_EQ(data.DevuelveIntentos(), attempts + 1);
  EXPECT_FALSE(t.object().getBehaviour<eng::BoxCollider>()->enabled());
  realSeconds(1);
  EXPECT_TRUE(shots().empty()) << "a paused wall shooter starts nothing";
}

TEST_F(Shooters, AShooterMissingItsPartsSkipsWhatNeedsThem) {
  struct Case {
    const char* name;
    bool muzzle, shot;
    std::size_t shots;
  };
  // No animator and no sound in any row: the shot is made all the same.
  const Case cases[] = {
      {"complete", true, true, 1}, {"no muzzle", false, true, 0}, {"no shot template", true, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    spawnPlayer({0, 0});
    eng::Object& o = world().createObject("Tirador");
    o.setPosition({-3, 0, 0});
    if (c.muzzle) world().createObject("Boca").setParent(&o, false);
    auto& t = o.addComponent<EnemigoTiradorParedController>();
    t.disparoContinuo = true;
    t.fuerzaDisparo = 0;
    t.cadenciaDisparo = 5;  // one check in the test's time
    if (c.shot) t._bola = eng::Template{.prefab = "BolaDisparo", .object = {}};
    realSeconds(1.5);
    EXPECT_EQ(shots().size(), c.shots);
    clear();
  }
}

}  // namespace
