/*
 * Checks the cycle of a two-plate platform through the height of its plates and the onset of its
 * closing sound, first on a platform assembled by hand and then on a gate in a real level. The
 * tests build the platform, spawn a player because it does not move without one, and step frames
 * while sampling the plates. Expected times follow from the configured rates and rests, measured
 * in real seconds. The height and sound helpers read the platform that build() stored, so build()
 * has to run first.
 */
#include "engine/audio/audio_source.hpp"
#include "game/platforms/PlataformaDobleMovible.hpp"
#include "game/player/gameplay_fixture.hpp"

#include <algorithm>

namespace {

using playtest::GameplayTest;

// A platform built by hand: plates authored at height 2, extension 4.5/s, retraction 4/s, rests of
// 0.5 s closed and 0.3 s open after a start delay of 0.2 s.
class DoublePlatform : public GameplayTest {
 protected:
  // Everything is configured and parented while detached, and adopted into the world together, so
  // the platform enters it with its plates and tuning in place. The order of the setParent calls
  // matters: y1() reads child 0 and y2() child 1. The plates differ in horizontal scale so that a
  // test can tell if one plate's width were copied to the other.
  PlataformaDobleMovible& build(float authoredHeight = 2) {
    auto root = world().makeDetached("Plataforma");
    auto& p = root->addComponent<PlataformaDobleMovible>();
    p.cantidadTiempoEsperado = 0.2f;
    p.cantidadSumaY = 4.5f;
    p.cantidadRestaY = 4;
    p.descansoCerrado = 0.5f;
    p.descansoAbierto = 0.3f;
    root->addComponent<eng::AudioSource>().setClip("PlataformaCierre");
    auto plate1 = world().makeDetached("Plato1");
    auto plate2 = world().makeDetached("Plato2");
    plate1->setLocalScale({0.5f, authoredHeight, 1});
    plate2->setLocalScale({0.7f, authoredHeight, 1});
    plate1->setParent(root.get(), false);
    plate2->setParent(root.get(), false);
    world().adopt({root, plate1, plate2}, {root.get()});
    platform_ = root.get();
    return p;
  }
  float y1() const { return platform_->child(0)->localScale().y; }
  float y2() const { return platform_->child(1)->localScale().y; }
  bool sounding() const { return platform_->getBehaviour<eng::AudioSource>()->isPlaying(); }

  eng::Object* platform_ = nullptr;
};

TEST_F(DoublePlatform, CyclesThroughItsRestsWithTheSoundAtEachFullExtensionOnly) {
  spawnPlayer({0, 5});
  build();
  // One frame is enough for the plates to drop from their authored 2 to the lower end, before the
  // start delay has run out.
  frame();
  EXPECT_FLOAT_EQ(y1(), 0.1f);
  EXPECT_FLOAT_EQ(platform_->child(0)->localScale().x, 0.5f);
  EXPECT_FLOAT_EQ(platform_->child(1)->localScale().x, 0.7f);

  struct Arrival {
    double at;
    float y;
  };
  std::vector<Arrival> snaps;
  int closings = 0;
  bool wasSounding = false, overshot = false;
  float last = y1();
  const double start = world().time().realTime();
  while (world().time().realTime() - start < 4) {
    frame();
    EXPECT_FLOAT_EQ(y2(), y1());
    if (y1() > 2.0f + 1e-5f) overshot = true;
    // Exact comparison works because the platform snaps to its ends. Requiring a change from the
    // last height records each arrival once, not every frame of the rest that follows.
    if ((y1() == 2.0f || y1() == 0.1f) && y1() != last)
      snaps.push_back({world().time().realTime() - start, y1()});
    // Only the change from silent to playing counts, so a clip lasting many frames is one closing.
    if (sounding() && !wasSounding) {
      ++closings;
      EXPECT_FLOAT_EQ(y1(), 2.0f) << "the closing sound plays on arrival at full extension";
    }
    wasSounding = sounding();
    last = y1();
  }
  EXPECT_TRUE(overshot) << "the step that crosses the top leaves the plate above it for one step";
  // Arrivals fall at about 0.64, 1.62, 2.36 and 3.33 s, so four fit into the 4 s run; the
  // assertion also guards the indexing below.
  ASSERT_GE(snaps.size(), 4u);
  EXPECT_FLOAT_EQ(snaps[0].y, 2.0f);
  EXPECT_FLOAT_EQ(snaps[1].y, 0.1f);
  EXPECT_FLOAT_EQ(snaps[2].y, 2.0f);
  // Delay 0.2 + extension 1.9 / 4.5 (and the snapping step); 0.5 closed + 1.9 / 4 down; 0.3 open + up.
  EXPECT_NEAR(snaps[0].at, 0.2 + 0.44, 0.06);
  EXPECT_NEAR(snaps[1].at - snaps[0].at, 0.5 + 0.475, 0.06);
  EXPECT_NEAR(snaps[2].at - snaps[1].at, 0.3 + 0.44, 0.06);
  EXPECT_EQ(closings,
            std::count_if(snaps.begin(), snaps.end(), [](const Arrival& s) { return s.y == 2.0f; }));
}

TEST_F(DoublePlatform, AContactWhileExtendingTurnsItBackWithNoRestAndNoSound) {
  spawnPlayer({0, 5});
  auto& p = build();
  // About 0.1 s of extension at 4.5/s adds 0.45, which puts the plates near 0.55, well between
  // both ends.
  realSeconds(0.3);  // past the delay, extending
  const float before = y1();
  ASSERT_GT(before, 0.1f);
  ASSERT_LT(before, 2.0f);
  p.AsignarContactoPlayer(false);  // any value sets the flag
  EXPECT_TRUE(p.DevuelveContactoPlayer());
  float peak = before;
  // Retracting from about 0.55 at 4/s takes little more than 0.1 s; the frame limit keeps the loop
  // finite should the plates not turn back.
  for (int i = 0; i < 30 && y1() > 0.1f; ++i) {
    frame();
    peak = std::max(peak, y1());
    EXPECT_FALSE(sounding());
  }
  EXPECT_LT(peak, 2.0f);
  frames(3);  // the step below 0.1, then the snap
  EXPECT_FLOAT_EQ(y1(), 0.1f);
  EXPECT_FALSE(p.DevuelveContactoPlayer()) << "the full retraction clears the contact";
}

TEST_F(DoublePlatform, HoldsForAFrozenPlayerStopsAtAnEndOnceItIsDeadAndNeedsAPlayer) {
  build();
  realSeconds(1);
  EXPECT_FLOAT_EQ(y1(), 0.1f) << "no player: no motion, even after the delay";

  PlayerController& player = spawnPlayer({0, 5});
  player.AsignarPausa(true);
  realSeconds(1);
  EXPECT_FLOAT_EQ(y1(), 0.1f);
  player.AsignarPausa(false);
  realSeconds(0.2);
  EXPECT_GT(y1(), 0.1f);
  player.AsignaMuerto(true);
  // Three seconds outlast the remaining extension and the 0.5 s closed rest, after which a
  // platform with a living player would have left the top.
  realSeconds(3);
  EXPECT_FLOAT_EQ(y1(), 2.0f) << "dead mid-extension: it finishes the extension and stays there";
}

// With the authored height equal to the lower end, both ends are 0.1 and the height cannot show an
// arrival, so sound onsets are counted instead.
TEST_F(DoublePlatform, APlateAuthoredCollapsedStillAlternatesBetweenItsEnds) {
  spawnPlayer({0, 5});
  build(0.1f);
  int tops = 0;
  bool wasSounding = false;
  const double start = world().time().realTime();
  while (world().time().realTime() - start < 3) {
    frame();
    if (sounding() && !wasSounding) ++tops;
    wasSounding = sounding();
  }
  EXPECT_GE(tops, 2);
}

}  // namespace

namespace {

// The gate of Level1.2 and an invincible wisp waiting where the left plate grows.
TEST_F(GameplayTest, AnInvinciblePlayerInTheContactZoneSendsTheExtendingPlatesBack) {
  PlayerController& p = openLevel("Level1.2");
  eng::Object* gate = world().findByName("Puerta1");
  ASSERT_NE(gate, nullptr);
  auto* platform = gate->getBehaviour<PlataformaDobleMovible>();
  p.AsignaInvencible(true);
  p.object().setPosition(gate->position() + eng::Vec3{-3.1f, 0, 0});
  body().setLinearDrag(50);  // stays where it was put
  float peak = 0;
  bool reported = false;
  realSeconds(3, [&] {
    peak = std::max(peak, gate->child(0)->localScale().y);
    // Latched over the whole run, because a full retraction clears the contact and a single read
    // at the end could miss it.
    reported = reported || platform->DevuelveContactoPlayer();
    return false;
  });
  EXPECT_TRUE(reported);
  EXPECT_LT(peak, 4.0f) << "the plates never reached full extension";
  EXPECT_FALSE(p.DevuelveMuerto());
}

}  // namespace
