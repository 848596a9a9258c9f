// Clouds (spawner, cloud, remover) and the parallax layer, in the game's content.

#include "support/test_world.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/body.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/circle_collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "game/ambience/CreadorNubes.hpp"
#include "game/ambience/DestructorNubes.hpp"
#include "game/ambience/NubeController.hpp"
#include "game/ambience/ParalaxBackground.hpp"
#include "game/flow/CheckPause.hpp"
#include "game/player/gameplay_fixture.hpp"

#include <algorithm>
#include <cmath>

namespace {

using playtest::GameplayTest;

// Runs the clouds and the parallax layer frame by frame in a GameplayTest world. The cloud tests
// build a spawner, a remover or single clouds by hand, or load Level1.1, let time pass, then read
// heights, velocities, opacity and counts from the live clouds. The parallax tests shift the
// player and compare the layer's height. Fields are set right after a component is created and
// before the next frame, so that its first frame already works with the test's values.
class Clouds : public GameplayTest {
 protected:
  // The spawner's own height is the bottom of the band and `rango` its width: at.y 1 with rango 4
  // gives clouds between 1 and 5.
  CreadorNubes& spawner(eng::Vec2 at, float tiempo, float rango) {
    eng::Object& o = world().createObject("CreadorNubes");
    o.setPosition({at.x, at.y, 0});
    auto& c = o.addComponent<CreadorNubes>();
    c.tiempo = tiempo;
    c.rango = rango;
    c._nube1 = eng::Template{.prefab = "Nube", .object = {}};
    return c;
  }
  std::vector<NubeController*> clouds() { return world().findAllByType<NubeController>(); }
  // Needs a cloud that has a body, since the lookup result is dereferenced unchecked; the bare
  // cloud built further down must not be passed here.
  eng::Body& bodyOf(NubeController* n) { return *n->object().getBehaviour<eng::Body>(); }

  testsupport::LogCapture log;
};

TEST_F(Clouds, TheSpawnerMakesACloudEveryTiempoRealSecondsAtItsXInsideTheBandUnderNubes) {
  eng::Object& nubes = world().createObject("Nubes");
  spawner({2, -1}, 1.0f, 0);
  world().time().setTimeScale(0);  // real time: the spawner goes on during a pause
  realSeconds(0.99);
  EXPECT_TRUE(clouds().empty()) << "the first cloud comes tiempo seconds after the start";
  // 0.99 + 2.05 = 3.04 seconds in all, so the clouds due at 1, 2 and 3 seconds exist and the
  // fourth does not.
  realSeconds(2.05);
  ASSERT_EQ(clouds().size(), 3u);
  for (NubeController* n : clouds()) {
    EXPECT_EQ(n->object().parent(), &nubes);
    EXPECT_EQ(n->object().position(), (eng::Vec3{2, -1, 11})) << "with rango 0, exactly the spawner's height";
    EXPECT_FLOAT_EQ(n->object().rotation(), 0);
  }
}

TEST_F(Clouds, HeightsFillTheBandAndPushesFillTheRangeBothInclusive) {
  world().createObject("Nubes");
  CreadorNubes& c = spawner({0, 1}, 0.0f, 4);  // a cloud every frame
  // Above the 301 frames run below, so the cap on living clouds never cuts the sample short.
  c.maxNubes = 400;
  frames(301);
  float low = 1e9f, high = -1e9f, slow = -1e9f, fast = 1e9f;
  int pushed = 0;
  for (NubeController* n : clouds()) {
    const float y = n->object().position().y, vx = bodyOf(n).velocity().x;
    // The newest clouds wait for their first physics step.
    if (vx == 0) continue;
    // Only clouds with a velocity count, because the force can be worked out only after a physics
    // step has applied it. The lower limit of 290 below keeps the range checks from passing on a
    // few clouds or none.
    ++pushed;
    low = std::min(low, y);
    high = std::max(high, y);
    // One step of force s on mass 0.5: v = s * 0.02 / 0.5, s from -30 to -15.
    const float s = vx * 0.5f / 0.02f;
    // Forces are negative, so the slowest push is the largest number and the fastest the smallest:
    // -15 gives a velocity of -0.6, -30 gives -1.2.
    slow = std::max(slow, s);
    fast = std::min(fast, s);
    EXPECT_EQ(bodyOf(n).velocity().y, 0);
  }
  // Drawn heights lie in [1, 5]; the clouds have drifted only along x.
  EXPECT_GE(pushed, 290);
  EXPECT_GE(low, 1.0f);
  EXPECT_LE(high, 5.0f);
  // The outer limits alone would also pass if all the heights were equal. These inner ones demand
  // that the draws come within 0.2 of both ends of the band, and the forces within 1 of theirs.
  EXPECT_LT(low, 1.2f);
  EXPECT_GT(high, 4.8f);
  EXPECT_GE(fast, -30.001f);
  EXPECT_LE(slow, -14.999f);
  EXPECT_LT(fast, -29);
  EXPECT_GT(slow, -16);
}

TEST_F(Clouds, OpacityIsNumOpacidadOrFullWithSinOpacidadOnEverySpriteKeepingTheColour) {
  struct Row {
    bool sinOpacidad;
    float numOpacidad, alpha;
  };
  // The last row sets both fields: sinOpacidad wins, so 0.2 is ignored and the alpha is 1.
  for (const Row r : {Row{false, 0.4f, 0.4f}, Row{false, 0.7f, 0.7f}, Row{true, 0.2f, 1.0f}}) {
    SCOPED_TRACE(r.numOpacidad);
    eng::Object* o = world().instantiate(eng::Template{.prefab = "Nube", .object = {}}, {0, 0, 11});
    ASSERT_NE(o, nullptr);
    auto* n = o->getBehaviour<NubeController>();
    n->sinOpacidad = r.sinOpacidad;
    n->numOpacidad = r.numOpacidad;
    // Taken before the frame that applies the opacity, so the comparison shows that red, green and
    // blue stay as the prefab has them.
    const eng::Color before = o->getBehaviour<eng::Sprite>()->color;
    frame();
    EXPECT_EQ(o->getBehaviour<eng::Sprite>()->color, before.withAlpha(r.alpha));
    for (eng::Object* puff : o->children())
      EXPECT_FLOAT_EQ(puff->getBehaviour<eng::Sprite>()->color.a, r.alpha);
    o->destroy();
  }
}

TEST_F(Clouds, TheRemoverTakesCloudsAndLetsOtherBodiesThrough) {
  eng::Object& remover = world().createObject("DestructorNubes");
  remover.setPosition({-3, 0, 0});
  remover.addComponent<eng::BoxCollider>().setTrigger(true);
  remover.addComponent<DestructorNubes>();
  eng::Object* cloud = world().instantiate(eng::Template{.prefab = "Nube", .object = {}}, {0, 0, 11});
  eng::Object& ball = world().createObject("Pelota");
  ball.setPosition({0, 0.5f, 0});
  auto& b = ball.addComponent<eng::Body>();
  // Without gravity the ball keeps its height of 0.5 and crosses the remover's position at x -3
  // after about three seconds.
  b.setGravityScale(0);
  ball.addComponent<eng::CircleCollider>().setRadius(0.3f);
  b.setVelocity({-1, 0});
  // References that turn false once their object is destroyed; the plain cloud pointer could not
  // be tested after its removal.
  const eng::ObjectRef cloudRef = cloud, ballRef = &ball;
  // The weakest push moves a cloud 0.6 units a second, so it needs at most about 5 seconds for the
  // 3 units to the remover.
  realSeconds(12);
  EXPECT_FALSE(cloudRef) << "the cloud reached the remover";
  ASSERT_TRUE(ballRef);
  EXPECT_LT(ball.position().x, -4.0f) << "the ball passed through";
}

TEST_F(Clouds, AMissingTemplateNubesOrBodySkipsOnlyTheStepThatNeedsIt) {
  CreadorNubes& empty = spawner({0, 0}, 0.5f, 0);
  empty._nube1 = {};
  realSeconds(2);
  EXPECT_TRUE(clouds().empty());

  // No "Nubes": the clouds stay at the root.
  spawner({1, 0}, 0.5f, 0);
  // Just past one interval of 0.5 seconds, so there is exactly one cloud; the spawner with the
  // empty template is still running and adds none.
  realSeconds(0.6);
  ASSERT_EQ(clouds().size(), 1u);
  EXPECT_EQ(clouds()[0]->object().parent(), nullptr);

  // A cloud without a body still takes its opacity.
  eng::Object& bare = world().createObject("Nube");
  bare.setTag("Nube");
  auto& sprite = bare.addComponent<eng::Sprite>();
  bare.addComponent<NubeController>();
  frame();
  EXPECT_FLOAT_EQ(sprite.color.a, 0.4f);
  EXPECT_TRUE(log.errors().empty());
}

TEST_F(Clouds, TenMinutesOfALevelWithAndWithoutAPauseKeepTheCloudsBounded) {
  for (const bool paused : {false, true}) {
    SCOPED_TRACE(paused ? "paused" : "running");
    openLevel("Level1.1");
    CreadorNubes* s = world().findByType<CreadorNubes>();
    ASSERT_NE(s, nullptr);
    if (paused) CheckPause::instance()->PausarJuego();
    // A quarter-second frame: ten minutes in 2400 frames.
    backend.setFrameSeconds(0.25);
    // The peak over all frames, since a count taken only at the end would miss a passing excess.
    std::size_t most = 0;
    for (int i = 0; i < 2400; ++i) {
      frame();
      most = std::max(most, clouds().size());
    }
    backend.setFrameSeconds(eng::HeadlessBackend::kFrameSeconds);
    // The scene's own three clouds and at most maxNubes of the spawner's.
    EXPECT_LE(most, static_cast<std::size_t>(s->maxNubes) + 3);
    // During a pause the clouds stand still and none reaches the remover, so the spawner must fill
    // up to its cap, which also shows that it goes on in real time.
    EXPECT_GE(most, paused ? static_cast<std::size_t>(s->maxNubes) : 3u);
    if (!paused) {
      EXPECT_LT(s->NubesVivas(), s->maxNubes) << "running clouds reach the remover";
    }
    EXPECT_TRUE(log.errors().empty());
    if (paused) CheckPause::instance()->RenaudarJuego();
  }
}

TEST_F(Clouds, ACloudOffCourseIsRemovedOnlyFarOutsideTheView) {
  ASSERT_TRUE(world().loadSceneNow("Level1.1"));
  frame();
  const eng::Camera& camera = *world().findByType<eng::Camera>();
  struct Row {
    const char* what;
    eng::Vec2 push;
  };
  for (const Row r : {Row{"up", {0, 40}}, Row{"right", {40, 0}}, Row{"down", {0, -40}}}) {
    SCOPED_TRACE(r.what);
    eng::Object* o = world().instantiate(eng::Template{.prefab = "Nube", .object = {}}, {0, 0, 11});
    auto* n = o->getBehaviour<NubeController>();
    // Removes the cloud's own sideways push, so that after the next frame the row's force alone
    // decides its course: 40 * 0.02 / 0.5 is 1.6 units a second.
    n->speedMin = n->speedMax = 0;
    frame();
    bodyOf(n).addForce(r.push);
    const eng::ObjectRef ref = o;
    eng::Vec2 last;
    realSeconds(60, [&] {
      // Keeps the last offset from the camera while the cloud lives, because its position can't be
      // read after removal. A cloud moves about 0.03 units between readings, well within the
      // tolerance of 0.1.
      if (ref) last = ref->position().xy() - camera.object().position().xy();
      return !ref;
    });
    EXPECT_FALSE(ref);
    const float away = std::max(std::abs(last.x), std::abs(last.y));
    EXPECT_NEAR(away, NubeController::kDistanciaFuera * camera.viewSize, 0.1f);
  }
}

class Parallax : public GameplayTest {
 protected:
  ParalaxBackground& layer(bool on, float speed) {
    eng::Object& o = world().createObject("Paralax");
    o.setPosition({1, 2, 0});
    auto& p = o.addComponent<ParalaxBackground>();
    p.paralax = on;
    p.paralaxSpeed = speed;
    return p;
  }
  // The frame belongs to the move: the layer reacts to the change in the player's height between
  // two frames, so two moves without one would count as a single one.
  void movePlayerBy(float dy) {
    eng::Object& o = player()->object();
    o.setPosition(o.position() + eng::Vec3{0, dy, 0});
    frame();
  }
};

TEST_F(Parallax, TheLayerMovesAgainstThePlayersVerticalMotion) {
  spawnPlayer({0, 0});
  ParalaxBackground& p = layer(true, 0.25f);
  // Lets the layer find the player and take the starting height, before any motion is measured.
  frame();
  movePlayerBy(2);
  // The player's 2 units up times 0.25 lower the layer by 0.5; the 4 units down that follow raise
  // it by 1, to 2.5.
  EXPECT_FLOAT_EQ(p.object().position().y, 2 - 0.5f);
  movePlayerBy(-4);
  EXPECT_FLOAT_EQ(p.object().position().y, 2 + 0.5f);
  EXPECT_FLOAT_EQ(p.object().position().x, 1);
  holdStill(3);
  EXPECT_FLOAT_EQ(p.object().position().y, 2.5f);
}

TEST_F(Parallax, SwitchedOffItStaysButFollowsThePlayerSoSwitchingOnCausesNoJump) {
  spawnPlayer({0, 0});
  ParalaxBackground& p = layer(false, 0.5f);
  frame();
  movePlayerBy(3);
  // The player is now 4 units up. Had the layer kept the old height while off, switching on would
  // shift it by 4 * 0.5 = 2 units at once.
  movePlayerBy(1);
  EXPECT_FLOAT_EQ(p.object().position().y, 2);
  p.paralax = true;
  frame();
  EXPECT_FLOAT_EQ(p.object().position().y, 2) << "no jump for the motion made while it was off";
  movePlayerBy(1);
  EXPECT_FLOAT_EQ(p.object().position().y, 1.5f);
  p.paralax = false;
  movePlayerBy(-6);
  EXPECT_FLOAT_EQ(p.object().position().y, 1.5f);
}

TEST_F(Parallax, WithoutAPlayerBeforeItsFirstFrameTheLayerNeverMoves) {
  ParalaxBackground& p = layer(true, 1);
  frame();
  // This player comes after the layer's first frame and is not picked up; otherwise the 5 units at
  // speed 1 would take the layer to -3.
  spawnPlayer({0, 0});
  movePlayerBy(5);
  EXPECT_FLOAT_EQ(p.object().position().y, 2);
}

}  // namespace
