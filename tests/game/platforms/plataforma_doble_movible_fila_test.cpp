// Rows of plate pairs (PlataformaDobleMovibleX2, X3) over the test scenes: pair 1 extends 4.5/s and
// retracts 4/s between 0.1 and its authored height 2, rests 0.3 s closed, the row rests 0.4 s open,
// and each pair starts 0.25 s after the one before it.

#include "scenery_fixture.hpp"

#include "engine/physics/physics_world.hpp"
#include "engine/render/sprite.hpp"
#include "game/platforms/PlataformaDobleMovibleX2.hpp"
#include "game/platforms/PlataformaDobleMovibleX3.hpp"
#include "game/player/gameplay_fixture.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace scenerytest {
namespace {

constexpr float kTop = 2.0f;
constexpr float kBottom = 0.1f;

struct Row : SceneryWorld {
  explicit Row(const char* scene) : SceneryWorld(scene) {}
  float a(int par) const { return object("Fila").child(par)->child(0)->localScale().y; }
  float b(int par) const { return object("Fila").child(par)->child(1)->localScale().y; }
  PlataformaDobleMovibleFila& fila() const {
    return *object("Fila").getBehaviour<PlataformaDobleMovibleFila>();
  }
  // Runs until pair `par` stands at `y` exactly.
  bool until(int par, float y, double seconds = 5) {
    return realSeconds(seconds, [&] { return a(par) == y; });
  }
};

// The first cycle begins 0.5 s of game time after set-up; the stagger between pairs is real time.
TEST(PlataformaDobleMovibleFila, FirstCycleOnGameTimeStaggerOnRealTime) {
  for (const float scale : {1.0f, 0.5f}) {
    SCOPED_TRACE(scale);
    Row r("PlataformaDobleMovibleX3");
    r.world->time().setTimeScale(scale);
    const double t0 = r.now();
    std::array<double, 3> start{-1, -1, -1};
    r.realSeconds(3, [&] {
      for (int k = 0; k < 3; ++k)
        if (start[k] < 0 && r.a(k) > kBottom) start[k] = r.now() - t0;
      return start[2] >= 0;
    });
    const double step = Row::kStep / scale;  // real seconds between physics steps
    EXPECT_NEAR(start[0], 0.5 / scale, step + 0.02);
    EXPECT_NEAR(start[1] - start[0], 0.25, step + 0.02);
    EXPECT_NEAR(start[2] - start[1], 0.25, step + 0.02);
  }
}

// Every pair grows to pair 1's authored height whatever its own, crossing it for one step before
// it snaps there, and dips below 0.1 for one step before it parks at 0.1; plate B copies plate A
// and every plate keeps its own horizontal scale.
TEST(PlataformaDobleMovibleFila, OvershootThenSnapToPairOnesHeight) {
  Row r("PlataformaDobleMovibleX3");
  std::array<bool, 3> over{}, under{}, top{}, parked{};
  std::array<float, 3> last{kBottom, kBottom, kBottom};
  r.realSeconds(3, [&] {
    for (int k = 0; k < 3; ++k) {
      const float y = r.a(k);
      EXPECT_EQ(r.b(k), y);
      EXPECT_LE(y, kTop + 4.5f * Row::kStep + 1e-4f);
      if (y > kTop) over[k] = true;
      if (y < kBottom) under[k] = true;
      if (y == kTop && last[k] != kTop) {
        EXPECT_TRUE(over[k]) << "pair " << k + 1 << " snapped without crossing the top";
        top[k] = true;
      }
      if (y == kBottom && last[k] != kBottom && top[k]) {
        EXPECT_TRUE(under[k]) << "pair " << k + 1 << " parked without dipping below 0.1";
        parked[k] = true;
      }
      last[k] = y;
    }
    return false;
  });
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(top[k] && parked[k]) << "pair " << k + 1;
  EXPECT_FLOAT_EQ(r.object("Fila/Par1/PlatoA").localScale().x, 0.5f);
  EXPECT_FLOAT_EQ(r.object("Fila/Par1/PlatoB").localScale().x, 0.7f);
}

// A start that comes while pair 2 is still busy: retracting, it turns to extending from the height
// it has; resting closed, it is held at the top again and its rest is not cut short.
TEST(PlataformaDobleMovibleFila, APairStillBusyWhenItsNextStartComes) {
  {
    SCOPED_TRACE("retracting");
    Row r("PlataformaDobleMovibleX2");
    ASSERT_TRUE(r.until(1, kTop));
    ASSERT_TRUE(r.realSeconds(2, [&] { return r.a(1) < 1.9f; }));
    r.fila().startRoutine(r.fila().MoverPlat2());
    float lowest = r.a(1);
    ASSERT_TRUE(r.realSeconds(2, [&] {
      lowest = std::min(lowest, r.a(1));
      return r.a(1) == kTop;
    })) << "it never went back up";
    EXPECT_GT(lowest, 0.5f) << "it went up from where it stood, not from the bottom";
  }
  {
    SCOPED_TRACE("resting closed");
    Row r("PlataformaDobleMovibleX2");
    ASSERT_TRUE(r.until(1, kTop));
    const double rest = r.now();
    r.fila().startRoutine(r.fila().MoverPlat2());
    ASSERT_TRUE(r.realSeconds(2, [&] { return r.a(1) < kTop; }));
    EXPECT_NEAR(r.now() - rest, 0.3, 0.06) << "the pending rest still ends it";
    EXPECT_TRUE(r.until(1, kBottom)) << "and the pair retracts and parks";
  }
}

// A contact reported while no pair extends stays pending: the next extension (pair 1's) turns back
// after its first step, and pair 1 parking clears it, so pair 2 closes fully.
TEST(PlataformaDobleMovibleFila, APendingContactTurnsTheNextExtensionBack) {
  Row r("PlataformaDobleMovibleX2");
  ASSERT_TRUE(r.until(1, kTop));
  ASSERT_TRUE(r.until(1, kBottom));  // both pairs parked: the open rest
  ASSERT_EQ(r.a(0), kBottom);
  r.fila().AsignarContactoPlayer(false);
  ASSERT_TRUE(r.fila().DevuelveContactoPlayer());
  float peak1 = 0;
  ASSERT_TRUE(r.realSeconds(1, [&] {
    peak1 = std::max(peak1, r.a(0));
    return peak1 > kBottom && r.a(0) == kBottom;
  }));
  EXPECT_LE(peak1, kBottom + 4.5f * Row::kStep + 1e-4f) << "pair 1 turned back after one step";
  EXPECT_FALSE(r.fila().DevuelveContactoPlayer()) << "pair 1 parking cleared it";
  float peak2 = 0;
  r.realSeconds(1, [&] {
    peak2 = std::max(peak2, r.a(1));
    return false;
  });
  EXPECT_GE(peak2, kTop);
}

// A pause (time scale 0) lets the rests run out on real time, but starts no cycle: the cycle starter
// runs on game time.
TEST(PlataformaDobleMovibleFila, APauseLetsRestsRunOutWithoutStartingACycle) {
  Row r("PlataformaDobleMovibleX2");
  ASSERT_TRUE(r.until(0, kTop));
  r.world->time().setTimeScale(0);
  r.realSeconds(0.5);
  EXPECT_EQ(r.a(0), kTop);
  r.world->time().setTimeScale(1);
  r.frames(2);
  EXPECT_LT(r.a(0), kTop) << "the closed rest ran out during the pause";

  ASSERT_TRUE(r.until(0, kBottom));
  EXPECT_FALSE(r.fila().tiempoEsperado);
  r.world->time().setTimeScale(0);
  r.realSeconds(1);
  EXPECT_TRUE(r.fila().tiempoEsperado) << "the open rest ran out during the pause";
  EXPECT_EQ(r.a(0), kBottom) << "no cycle starts while game time stands still";
  r.world->time().setTimeScale(1);
  EXPECT_TRUE(r.realSeconds(0.2, [&] { return r.a(0) > kBottom; }));
}

// The frozen and level-completed flags hold every pair; the player's death does not.
TEST(PlataformaDobleMovibleFila, HeldByTheFrozenAndCompletedFlagsNotByDeath) {
  Row r("PlataformaDobleMovibleX3");
  r.player().AsignarPausa(true);
  r.realSeconds(2);
  EXPECT_EQ(r.a(0), kBottom);
  r.player().AsignarPausa(false);
  ASSERT_TRUE(r.realSeconds(1, [&] { return r.a(0) > kBottom; }));
  r.player().AsignaMuerto(true);
  EXPECT_TRUE(r.until(2, kTop));
  EXPECT_TRUE(r.until(0, kTop)) << "a new cycle after the death";
  const float held = r.a(0);
  r.log.expectError("holds no GameControl");
  r.player().AsignarNivelCompletado(true);
  r.realSeconds(1);
  EXPECT_EQ(r.a(0), held);
}

// The contact zone, three levels below the row, reports an invincible player only.
TEST(PlataformaDobleMovibleFila, TheContactZoneReportsAnInvinciblePlayer) {
  for (const bool invencible : {true, false}) {
    SCOPED_TRACE(invencible);
    Row r("PlataformaDobleMovibleX3");
    ASSERT_TRUE(r.realSeconds(2, [&] { return r.a(0) > 0.8f; }));
    r.player().AsignaInvencible(invencible);
    const eng::Object& plate = r.object("Fila/Par1/PlatoA");
    r.player().object().setPosition(plate.position() + eng::Vec3{0, 0.4f, 0});
    r.frames(3);
    EXPECT_EQ(r.fila().DevuelveContactoPlayer(), invencible);
  }
}

}  // namespace
}  // namespace scenerytest

namespace {

using PlateCollider = playtest::GameplayTest;

// Box2D shapes do not follow scale by themselves: every step a plate of the row changes height, the
// collider of its block must cover exactly what its sprite draws.
TEST_F(PlateCollider, ARowPlateColliderCoversItsSpriteAtEveryHeight) {
  spawnPlayer({0, 20});
  eng::Object* row = world().instantiate(eng::Template{.prefab = "PlataformaDobleX3", .object = {}}, {0, 0});
  ASSERT_NE(row, nullptr);
  eng::Object& block = *row->find("Par2/PlatoB/Bloque");
  const auto& physics = world().system<eng::PhysicsWorld>();
  int heights = 0;
  float last = -1;
  for (int i = 0; i < 240 && heights < 8; ++i) {
    frame();
    const float h = block.parent()->localScale().y;
    if (h == last) continue;
    last = h;
    ++heights;
    const eng::Vec2 size = block.getBehaviour<eng::Sprite>()->shape.size;
    eng::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const eng::Vec2 corner :
         {eng::Vec2{-0.5f, -0.5f}, eng::Vec2{0.5f, -0.5f}, eng::Vec2{0.5f, 0.5f}, eng::Vec2{-0.5f, 0.5f}}) {
      const eng::Vec2 p = block.transformPoint({corner.x * size.x, corner.y * size.y});
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    eng::Vec2 clo{}, chi{};
    ASSERT_TRUE(physics.shapeBounds(*block.getBehaviour<eng::Collider>(), clo, chi));
    SCOPED_TRACE(h);
    EXPECT_NEAR(clo.x, lo.x, 1e-3f);
    EXPECT_NEAR(clo.y, lo.y, 1e-3f);
    EXPECT_NEAR(chi.x, hi.x, 1e-3f);
    EXPECT_NEAR(chi.y, hi.y, 1e-3f);
  }
  EXPECT_GE(heights, 8);
}

}  // namespace

namespace scenerytest {
namespace {

// The five speeds and rests are level content: nothing in code stands in for a value a level
// leaves out (0, which the scene checker then reports where it must be positive).
TEST(PlataformaDobleMovibleFila, SpeedsAndRestsStartAtZeroBeforeContentIsApplied) {
  testsupport::TestWorld t;
  const auto x2 = t.world->makeDetached("X2");
  const auto x3 = t.world->makeDetached("X3");
  for (PlataformaDobleMovibleFila* fila : std::array<PlataformaDobleMovibleFila*, 2>{
           &x2->addComponent<PlataformaDobleMovibleX2>(), &x3->addComponent<PlataformaDobleMovibleX3>()}) {
    for (const float field : {fila->cantidadSumaY, fila->cantidadRestaY, fila->descansoCerrado,
                              fila->descansoAbierto, fila->tiempoEntrePlats})
      EXPECT_EQ(field, 0.0f);
  }
}

}  // namespace
}  // namespace scenerytest
