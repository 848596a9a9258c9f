// Blinking blocks and wind over the test scenes: "Parpadeo" blinks its group every 0.5 s,
// "Alternos" alternates two groups every 0.5 s (group 2 authored hidden), "Viento" holds the player
// and marches its bar through (0.5, -1), (0.5, 0), (0.5, 1); "VientoUno" has one marker at (1, 1).

#include "scenery_fixture.hpp"

#include "engine/physics/area_effector.hpp"
#include "engine/physics/body.hpp"
#include "game/hud/TiempoLevelController.hpp"
#include "game/platforms/BloquesRedondosDoble.hpp"
#include "game/platforms/BloquesRedondosIndividual.hpp"
#include "game/platforms/VientoAnimacion.hpp"

#include <string>
#include <utility>
#include <vector>

namespace scenerytest {
namespace {

using eng::Vec2;

// The phases of the alternating groups from the start, each 0.5 real seconds, also while game time
// stands still.
TEST(BloquesRedondosDoble, PhasesRunOnRealTime) {
  for (const float scale : {1.0f, 0.0f}) {
    SCOPED_TRACE(scale);
    SceneryWorld w("BloquesRedondosDoble");
    w.world->time().setTimeScale(scale);
    const eng::Object& g1 = w.object("Alternos/Bloques1");
    const eng::Object& g2 = w.object("Alternos/Bloques2");
    using Phase = std::pair<bool, bool>;
    std::vector<Phase> phases{{g1.activeSelf(), g2.activeSelf()}};
    std::vector<double> at{w.now()};
    w.realSeconds(3.2, [&] {
      const Phase p{g1.activeSelf(), g2.activeSelf()};
      if (p != phases.back()) {
        phases.push_back(p);
        at.push_back(w.now());
      }
      return false;
    });
    const std::vector<Phase> expected{{true, false}, {false, false}, {true, false}, {false, false},
                                      {false, true}, {false, false}, {true, false}};
    EXPECT_EQ(phases, expected);
    for (std::size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], 0.5, 0.02);
  }
}

TEST(BloquesRedondosIndividual, BlinksEveryPhaseAndOncePerFrameAtZero) {
  SceneryWorld w("BloquesRedondosIndividual");
  const eng::Object& group = w.object("Parpadeo/Bloques");
  std::vector<bool> seen{group.activeSelf()};
  w.realSeconds(1.6, [&] {
    if (group.activeSelf() != seen.back()) seen.push_back(group.activeSelf());
    return false;
  });
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false}));
  // With no time between phases the group changes once per frame.
  w.behaviour<BloquesRedondosIndividual>("Parpadeo").tiempoEntreAparicion = 0;
  w.realSeconds(0.6, [&] { return group.activeSelf(); });
  for (int i = 0; i < 4; ++i) {
    const bool before = group.activeSelf();
    w.frame();
    EXPECT_NE(group.activeSelf(), before) << "frame " << i;
  }
}

// The stop check fires only while a stopwatch runs with the player dead: through the death itself
// (which stops the stopwatch) and with no stopwatch at all the blocks keep blinking.
TEST(BloquesRedondos, StopOnlyWhileTheStopwatchRunsWithThePlayerDead) {
  enum class Reloj { None, Stopped, Running };
  for (const Reloj reloj : {Reloj::None, Reloj::Stopped, Reloj::Running}) {
    SCOPED_TRACE(static_cast<int>(reloj));
    SceneryWorld w("BloquesRedondosIndividual");
    TiempoLevelController* timer = nullptr;
    if (reloj != Reloj::None) {
      timer = &w.world->createObject("Reloj").addComponent<TiempoLevelController>();
      timer->IniciarTiempo();
    }
    w.frame();
    w.player().AsignaMuerto(true);  // stops the stopwatch too
    if (reloj == Reloj::Running) timer->IniciarTiempo();
    const eng::Object& group = w.object("Parpadeo/Bloques");
    int changes = 0;
    bool last = group.activeSelf();
    w.realSeconds(2, [&] {
      if (group.activeSelf() != last) ++changes;
      last = group.activeSelf();
      return false;
    });
    EXPECT_EQ(changes == 0, reloj == Reloj::Running) << changes << " changes";
  }
}

struct Wind : SceneryWorld {
  Wind() : SceneryWorld("VientoAnimacion") {}
  eng::Object& bar(const char* wind = "Viento") { return *object(wind).child(object(wind).childCount() - 1); }
};

TEST(VientoAnimacion, TheBarMarchesThroughTheMarkersEveryQuarterSecond) {
  Wind w;
  std::vector<eng::Vec3> seen;
  std::vector<double> at;
  eng::Vec3 last = w.bar().localPosition();
  w.realSeconds(1.1, [&] {
    const eng::Vec3 p = w.bar().localPosition();
    if (!(p == last)) {
      seen.push_back(p);
      at.push_back(w.now());
    }
    last = p;
    return false;
  });
  const std::vector<eng::Vec3> expected{
      {0.5f, -1, 0.25f}, {0.5f, 0, 0.25f}, {0.5f, 1, 0.25f}, {0.5f, -1, 0.25f}};
  EXPECT_EQ(seen, expected) << "each marker's x and y; the bar keeps its own z";
  for (std::size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], 0.25, 0.02);
  EXPECT_EQ(w.bar("VientoUno").localPosition(), (eng::Vec3{1, 1, 0.25f})) << "one marker: it stays there";
  EXPECT_EQ(w.behaviour<VientoAnimacion>("VientoUno").DevuelveContador(), 0);
  EXPECT_GT(w.player().object().getBehaviour<eng::Body>()->velocity().y, 0.5f) << "the wind pushes up";
}

TEST(VientoAnimacion, WithNoPlayerTheMarchEndsAfterItsFirstMove) {
  Wind w;
  w.world->destroy(w.player().object());
  w.realSeconds(1);
  EXPECT_EQ(w.bar().localPosition(), (eng::Vec3{0.5f, -1, 0.25f}));
}

// Only the light bar, no marker: the march wraps instead of reading past the last child.
TEST(VientoAnimacion, WithNoMarkerTheBarStays) {
  Wind w;
  eng::Object& area = w.world->createObject("SoloBarra");
  eng::Object& bar = w.world->createObject("Barra", &area);
  bar.setLocalPosition({2, 3, 0.5f});
  area.addComponent<VientoAnimacion>();
  w.realSeconds(1);
  EXPECT_EQ(bar.localPosition(), (eng::Vec3{2, 3, 0.5f}));
  EXPECT_EQ(area.getBehaviour<VientoAnimacion>()->DevuelveContador(), 0);
}

// With the stopwatch running and the player dead, the wind stops pushing, the player's body is
// stopped and the bar stands; with the stopwatch stopped (as at the death itself) only the bar
// stops, by itself, after its next move.
TEST(VientoAnimacion, TheStopCheckTakesTheWindAway) {
  for (const bool running : {true, false}) {
    SCOPED_TRACE(running);
    Wind w;
    auto& timer = w.world->createObject("Reloj").addComponent<TiempoLevelController>();
    w.realSeconds(0.3);
    w.player().AsignaMuerto(true);
    if (running) timer.IniciarTiempo();
    w.frames(2);
    const auto& effector = w.behaviour<eng::AreaEffector>("Viento");
    EXPECT_EQ(effector.forceMagnitude, running ? 0.0f : 10.0f);
    if (running) {
      EXPECT_EQ(w.player().object().getBehaviour<eng::Body>()->velocity(), (Vec2{0, 0}));
    }
    int moves = 0;
    eng::Vec3 last = w.bar().localPosition();
    w.realSeconds(1, [&] {
      if (!(w.bar().localPosition() == last)) ++moves;
      last = w.bar().localPosition();
      return false;
    });
    EXPECT_LE(moves, running ? 0 : 1);
  }
}

}  // namespace
}  // namespace scenerytest
