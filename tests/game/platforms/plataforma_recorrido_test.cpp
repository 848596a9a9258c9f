// Path platforms over the test scenes. "Bucle" loops (2, 0), (2, 2), (0, 2) at 2 units/s after a
// 0.3 s start delay; "Uno" has one waypoint; "Corto" has legs of 0.5 and travels 0.8 a step;
// "Quieto" has `mover` false. The group holds "Larga" (a 1 s run), "Corta" (0.25 s), "Sola" (one
// waypoint) and "Vacia" (no waypoints).

#include "scenery_fixture.hpp"

#include "engine/physics/body.hpp"
#include "engine/physics/circle_collider.hpp"
#include "game/platforms/PlataformaRecorridoMovibleController.hpp"
#include "game/platforms/PlataformaRecorridoMovibleMultipleController.hpp"

#include <string>
#include <vector>

namespace scenerytest {
namespace {

using eng::Vec2;

std::vector<Vec2> distinctPositions(SceneryWorld& w, const std::string& name, int steps) {
  std::vector<Vec2> out;
  while (static_cast<int>(out.size()) < steps && w.now() < 30) {
    w.frame();
    const Vec2 p = w.object(name).position().xy();
    if (out.empty() || !(out.back() == p)) out.push_back(p);
  }
  return out;
}

TEST(PlataformaRecorridoMovible, LoopsThroughEveryWaypointAfterItsRealTimeDelay) {
  SceneryWorld w("PlataformaRecorridoMovibleController");
  w.world->time().setTimeScale(0.5f);
  const eng::Object& holder = w.object("Recorrido");
  EXPECT_EQ(holder.parent(), nullptr) << "the waypoint holder is detached";
  EXPECT_EQ(holder.child(2)->position().xy(), (Vec2{0, 2})) << "keeping the waypoints' world positions";
  EXPECT_FALSE(w.realSeconds(0.28, [&] { return !(w.object("Bucle").position().xy() == Vec2{0, 0}); }));
  EXPECT_TRUE(w.realSeconds(0.1, [&] { return !(w.object("Bucle").position().xy() == Vec2{0, 0}); }));
  w.world->time().setTimeScale(1);
  // It arrives within 1e-5 of each waypoint in turn (the index moves on then), a step covering
  // 2 x 0.02 on the way.
  const auto& bucle = w.behaviour<PlataformaRecorridoMovibleController>("Bucle");
  std::vector<int> order;
  Vec2 last = w.object("Bucle").position().xy();
  int index = bucle.DevuelveContadorPos();
  w.realSeconds(8, [&] {
    const Vec2 p = w.object("Bucle").position().xy();
    EXPECT_LE(Vec2::distance(p, last), 2 * SceneryWorld::kStep + 1e-4f);
    if (bucle.DevuelveContadorPos() != index) {
      const Vec2 reached = w.object("Recorrido").child(static_cast<std::size_t>(index))->position().xy();
      EXPECT_LT(Vec2::distance(p, reached), 1e-5f) << "arrived at waypoint " << index;
      order.push_back(index);
      index = bucle.DevuelveContadorPos();
    }
    last = p;
    return order.size() >= 5;
  });
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1}));
}

TEST(PlataformaRecorridoMovible, ALegShorterThanAStepLandsOnItsWaypointWithoutSkippingIt) {
  SceneryWorld w("PlataformaRecorridoMovibleController");
  const std::vector<Vec2> expected{{20.5f, 0}, {20.5f, 0.5f}, {20, 0.5f}, {20.5f, 0}, {20.5f, 0.5f}};
  std::vector<Vec2> got = distinctPositions(w, "Corto", 6);
  ASSERT_EQ(got.size(), 6u);
  got.erase(got.begin());  // where it stood before its first step
  EXPECT_EQ(got, expected);
}

TEST(PlataformaRecorridoMovible, OneWaypointOrMoverFalse) {
  SceneryWorld w("PlataformaRecorridoMovibleController");
  w.realSeconds(2);
  EXPECT_EQ(w.object("Uno").position().xy(), (Vec2{11, 0})) << "it travels to its one waypoint and stays";
  EXPECT_EQ(w.behaviour<PlataformaRecorridoMovibleController>("Uno").DevuelveContadorPos(), 0);
  EXPECT_EQ(w.object("Quieto").position().xy(), (Vec2{30, 0}));
  EXPECT_EQ(w.object("Quieto").child(1)->name(), "Recorrido") << "mover false keeps its holder attached";
}

// The platform moves through its kinematic body: a ball in its way is pushed along, not passed.
TEST(PlataformaRecorridoMovible, PushesWhatIsInItsWay) {
  SceneryWorld w("PlataformaRecorridoMovibleController");
  eng::Object& ball = w.world->createObject("Bola");
  ball.setPosition({1.2f, 0});
  ball.addComponent<eng::Body>().setGravityScale(0);
  ball.addComponent<eng::CircleCollider>().setRadius(0.2f);
  w.realSeconds(1.4, [&] { return w.object("Bucle").position().x >= 2; });
  EXPECT_GT(ball.position().x, 2.3f) << "pushed ahead of the platform's leading edge";
}

TEST(PlataformaRecorridoMovible, HoldsWhileThePlayerIsDeadDoneOrFrozen) {
  struct Row {
    const char* name;
    void (*hold)(PlayerController&);
  };
  const Row rows[] = {{"dead", [](PlayerController& p) { p.AsignaMuerto(true); }},
                      {"frozen", [](PlayerController& p) { p.AsignarPausa(true); }}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SceneryWorld w("PlataformaRecorridoMovibleController");
    w.realSeconds(0.6);
    row.hold(w.player());
    const Vec2 at = w.object("Bucle").position().xy();
    w.realSeconds(1);
    EXPECT_EQ(w.object("Bucle").position().xy(), at);
  }
}

// The group starts together 0.5 real s after set-up; the short run waits at its end for the long
// one; then every platform sets off for waypoint 0 in the same frame. The platform without
// waypoints stays complete and holds nobody up.
TEST(PlataformaRecorridoMultiple, TheGroupRestartsTogetherOnceEveryRunIsComplete) {
  SceneryWorld w("PlataformaRecorridoMultipleGestor");
  auto run = [&](const char* n) { return &w.behaviour<PlataformaRecorridoMovibleMultipleController>(n); };
  EXPECT_FALSE(w.realSeconds(0.45, [&] { return !run("Larga")->DevuelveRecorridoCompleto(); }));
  EXPECT_TRUE(w.realSeconds(0.1, [&] { return !run("Larga")->DevuelveRecorridoCompleto(); }));
  EXPECT_TRUE(run("Vacia")->DevuelveRecorridoCompleto());
  // Wait at the end: the short run completes first and stands still.
  ASSERT_TRUE(w.realSeconds(1, [&] { return run("Corta")->DevuelveRecorridoCompleto(); }));
  EXPECT_FALSE(run("Larga")->DevuelveRecorridoCompleto());
  EXPECT_EQ(w.object("Corta").position().xy(), (Vec2{3, 1}));
  // The group restarts in the frame the long run completes (the check follows the physics steps):
  // the short one leaves its end then, with the long one standing at its own end.
  ASSERT_TRUE(w.realSeconds(1.5, [&] {
    if (run("Corta")->DevuelveRecorridoCompleto()) {
      EXPECT_EQ(w.object("Corta").position().xy(), (Vec2{3, 1})) << "it waits for the slowest one";
    }
    return !run("Corta")->DevuelveRecorridoCompleto();
  }));
  EXPECT_NEAR(w.object("Larga").position().y, 4, 1e-5f);
  EXPECT_FALSE(run("Larga")->DevuelveRecorridoCompleto());
  w.frames(3);
  EXPECT_LT(w.object("Larga").position().y, 3.9f) << "both on their way back to waypoint 0";
  EXPECT_LT(w.object("Corta").position().y, 0.9f);
}

TEST(PlataformaRecorridoMultiple, APauseHoldsTheGroup) {
  SceneryWorld w("PlataformaRecorridoMultipleGestor");
  w.realSeconds(0.7);
  w.world->time().setTimeScale(0);
  const Vec2 at = w.object("Larga").position().xy();
  w.realSeconds(2);
  EXPECT_EQ(w.object("Larga").position().xy(), at);
  EXPECT_FALSE(
      w.behaviour<PlataformaRecorridoMovibleMultipleController>("Larga").DevuelveRecorridoCompleto());
}

}  // namespace
}  // namespace scenerytest
