// Turning and orbiting scenery over the test scenes: quarter-turn platforms "Der" (direccion 0),
// "Izq" (1) and "Nula" (2) resting 0.3 s between steps; a spinning platform at 90 degrees/s from
// 10 degrees; a plain spinner at -90 degrees/s; an orbiter at 90 degrees/s, 3 units from its centre
// at (2, 1).

#include "scenery_fixture.hpp"

#include "engine/math/math.hpp"
#include "game/platforms/CircularMovement.hpp"
#include "game/platforms/PlataformaGiratoria1Controller.hpp"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace scenerytest {
namespace {

using eng::Vec2;

// The angles a quarter-turn platform snaps to, each with the real time it took since the last one.
struct Turns {
  std::vector<float> angles;
  std::vector<double> gaps;
};
Turns turns(SceneryWorld& w, const std::string& name, int count) {
  Turns t;
  float last = w.object(name).rotation();
  double at = w.now();
  w.realSeconds(5, [&] {
    const float a = w.object(name).rotation();
    if (a != last) {
      t.angles.push_back(eng::wrapDegrees(a));
      t.gaps.push_back(w.now() - at);
      at = w.now();
      last = a;
    }
    return static_cast<int>(t.angles.size()) >= count;
  });
  return t;
}

TEST(PlataformaGiratoria1, QuarterTurnSequencesForEachDirection) {
  struct Row {
    const char* name;
    std::vector<float> expected;
  };
  const Row rows[] = {{"Der", {-90, 180, 90, 0, -90}}, {"Izq", {90, 180, -90, 0, 90}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SceneryWorld w("PlataformaGiratoria1Controller");
    const Turns t = turns(w, row.name, 5);
    EXPECT_EQ(t.angles, row.expected);
    ASSERT_EQ(t.gaps.size(), 5u);
    EXPECT_LE(t.gaps[0], 0.02) << "the first step comes with the first physics step";
    for (std::size_t i = 1; i < t.gaps.size(); ++i) EXPECT_NEAR(t.gaps[i], 0.3, 0.04);
  }
}

TEST(PlataformaGiratoria1, AnotherDirectionNeverTurnsYetItsIndexAdvances) {
  SceneryWorld w("PlataformaGiratoria1Controller");
  const auto& nula = w.behaviour<PlataformaGiratoria1Controller>("Nula");
  std::vector<int> indices{nula.DevuelveContador()};
  w.realSeconds(1.5, [&] {
    EXPECT_EQ(w.object("Nula").rotation(), 0);
    if (nula.DevuelveContador() != indices.back()) indices.push_back(nula.DevuelveContador());
    return false;
  });
  EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 3, 0, 1}));
}

// Each step snaps to the table's absolute angle, whatever turned the platform in between; a hold
// keeps the angle and the index, and turning goes on with the next angle of the table.
TEST(PlataformaGiratoria1, SnapsToAbsoluteAnglesAndResumesAfterAHold) {
  SceneryWorld w("PlataformaGiratoria1Controller");
  eng::Object& der = w.object("Der");
  der.setRotation(33);
  w.realSeconds(0.35);
  EXPECT_EQ(eng::wrapDegrees(der.rotation()), 180);
  w.behaviour<PlataformaGiratoria1Controller>("Der").parado = true;
  w.player().AsignarPausa(true);
  w.realSeconds(1);
  EXPECT_EQ(eng::wrapDegrees(der.rotation()), 180);
  w.behaviour<PlataformaGiratoria1Controller>("Der").parado = false;
  w.realSeconds(1);
  EXPECT_EQ(eng::wrapDegrees(der.rotation()), 180) << "the frozen player still holds it";
  w.player().AsignarPausa(false);
  w.frames(2);
  EXPECT_EQ(eng::wrapDegrees(der.rotation()), 90);
}

// The spinners turn by spinSpeed x the step in each physics step: the big one only while the player
// is alive, free and not done, the plain one always; with game time stopped nothing turns.
TEST(Spinners, TurnByTheirSpeedWhileTheyMay) {
  struct Row {
    const char* scene;
    const char* name;
    void (*state)(SceneryWorld&);
    float turned;  // degrees in one second of game time
  };
  const Row rows[] = {
      {"PlataformaRotatoriaGrande", "Grande", [](SceneryWorld&) {}, 90},
      {"PlataformaRotatoriaGrande", "Grande", [](SceneryWorld& w) { w.player().AsignaMuerto(true); }, 0},
      {"PlataformaRotatoriaGrande", "Grande", [](SceneryWorld& w) { w.player().AsignarPausa(true); }, 0},
      {"PlataformaRotatoriaGrande", "Grande",
       [](SceneryWorld& w) {
         w.log.expectError("holds no GameControl");
         w.player().AsignarNivelCompletado(true);
       },
       0},
      {"RotacionController", "Rueda", [](SceneryWorld&) {}, -90},
      {"RotacionController", "Rueda", [](SceneryWorld& w) { w.world->time().setTimeScale(0); }, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.name) + " " + std::to_string(row.turned));
    SceneryWorld w(row.scene);
    row.state(w);
    const float from = w.object(row.name).rotation();
    const double game = w.world->time().gameTime();
    w.realSeconds(1);
    const float steps =
        std::floor(static_cast<float>(w.world->time().gameTime() - game) / SceneryWorld::kStep);
    EXPECT_NEAR(w.object(row.name).rotation() - from, row.turned * steps * SceneryWorld::kStep,
                std::fabs(row.turned) * SceneryWorld::kStep + 1e-3f);
  }
}

// The orbit keeps its radius and turns counter-clockwise for positive speeds, follows the centre,
// never turns the object itself, and is four times faster after each AcelerarMovimiento.
TEST(CircularMovement, OrbitsItsCentreAtItsAuthoredRadius) {
  SceneryWorld w("CircularMovement");
  eng::Object& sat = w.object("Satelite");
  auto angle = [&] {
    const Vec2 d = sat.position().xy() - w.object("Centro").position().xy();
    return std::atan2(d.y, d.x) * eng::kRadToDeg;
  };
  w.realSeconds(0.5, [&] {
    EXPECT_NEAR(Vec2::distance(sat.position().xy(), w.object("Centro").position().xy()), 3, 1e-4f);
    return false;
  });
  EXPECT_NEAR(angle(), 45, 2);
  EXPECT_EQ(sat.rotation(), 0);
  w.object("Centro").setPosition({10, 1});
  w.frames(2);
  EXPECT_NEAR(Vec2::distance(sat.position().xy(), {10, 1}), 3, 1e-4f) << "it follows the centre";
  EXPECT_EQ(w.object("Encima").position().xy(), (Vec2{10, 1})) << "a zero offset stays on the centre";
  EXPECT_EQ(w.object("SinCentro").position().xy(), (Vec2{-3, 0})) << "no centre: it stays put";

  auto& orbit = w.behaviour<CircularMovement>("Satelite");
  orbit.AcelerarMovimiento();
  orbit.AcelerarMovimiento();
  EXPECT_FLOAT_EQ(orbit.degreesPerSecond, 90 * 16);
  const double before = w.world->time().gameTime();
  const float a0 = angle();
  w.frames(3);  // two physics steps or three
  const float steps =
      std::round(static_cast<float>(w.world->time().gameTime() - before) / SceneryWorld::kStep);
  EXPECT_NEAR(eng::wrapDegrees(angle() - a0), eng::wrapDegrees(1440 * SceneryWorld::kStep * steps), 0.01f);
}

TEST(CircularMovement, HoldsForADeadPlayerNotForACompletedLevelAndStopsForGood) {
  SceneryWorld w("CircularMovement");
  eng::Object& sat = w.object("Satelite");
  w.log.expectError("holds no GameControl");
  w.player().AsignarNivelCompletado(true);
  Vec2 at = sat.position().xy();
  w.realSeconds(0.2);
  EXPECT_FALSE(sat.position().xy() == at) << "it keeps going after the level is completed";
  w.behaviour<CircularMovement>("Satelite").PararMovimiento();
  at = sat.position().xy();
  w.realSeconds(0.5);
  EXPECT_EQ(sat.position().xy(), at);
}

TEST(CircularMovement, HoldsWhileThePlayerIsDead) {
  SceneryWorld w("CircularMovement");
  w.player().AsignaMuerto(true);
  const Vec2 at = w.object("Satelite").position().xy();
  w.realSeconds(0.5);
  EXPECT_EQ(w.object("Satelite").position().xy(), at);
}

// Scenery that keeps the player it found holds once that player is destroyed and takes up the one
// that replaces it, here a copy made in advance and switched on only after the destruction.
TEST(TurningScenery, HoldsWithoutAPlayerAndFollowsItsReplacement) {
  const std::pair<const char*, const char*> rows[] = {
      {"PlataformaRotatoriaGrande", "Grande"},
      {"CircularMovement", "Satelite"},
      {"PlataformaGiratoria1Controller", "Der"},
  };
  for (const auto& [scene, name] : rows) {
    SCOPED_TRACE(scene);
    SceneryWorld w(scene);
    eng::Object& moving = w.object(name);
    auto pose = [&] { return eng::Vec3{moving.position().x, moving.position().y, moving.rotation()}; };
    eng::Object* spare = w.world->instantiate(w.player().object(), {50, 50});
    ASSERT_NE(spare, nullptr);
    spare->setActive(false);
    eng::Vec3 before = pose();
    w.realSeconds(0.5);
    EXPECT_NE(pose(), before) << "it moves for the first player";
    w.world->destroy(w.player().object());
    w.frame();
    before = pose();
    w.realSeconds(0.5);
    EXPECT_EQ(pose(), before) << "it holds with no player";
    spare->setActive(true);
    w.realSeconds(0.5);
    EXPECT_NE(pose(), before) << "it moves for the replacement";
  }
}

}  // namespace
}  // namespace scenerytest
