/*
 * Feeds pointer gestures through the touch reader and checks what the player makes of them:
 * nothing, steering, or a dash on release. A table covers the thresholds of distance and time;
 * separate tests cover direction, presses taken by the HUD, frozen players and the reader's life
 * across scenes. Each pointer call runs one frame, so the number of calls is also the timing of a
 * gesture.
 */
#include "engine/ui/ui_system.hpp"
#include "game/flow/CheckPause.hpp"
#include "game/player/TouchController.hpp"
#include "game/player/gameplay_fixture.hpp"

#include <optional>
#include <string>
#include <vector>

namespace {

using eng::Vec2;
using playtest::GameplayTest;

struct Gesture {
  const char* name;
  std::vector<Vec2> moves;  // one frame each, starting from the press
  int stillBeforeRelease;   // frames held still before the release
  bool steers;
  bool dashes;
};
void PrintTo(const Gesture& row, std::ostream* out) { *out << row.name; }

class TouchGestures : public GameplayTest, public testing::WithParamInterface<Gesture> {};

TEST_P(TouchGestures, SteerAndDashOnlyAsTheThresholdsSay) {
  const Gesture& g = GetParam();
  PlayerController& p = spawnPlayer();
  // Both flags stick once set, because steering and dashing may show for a few frames only. They
  // are sampled after every frame of the gesture and for ten frames after the release, when a dash
  // can still appear.
  bool steered = false, dashed = false;
  auto watch = [&] {
    steered = steered || p.DevuelveTocando() || speed() > 1e-4f;
    dashed = dashed || p.DevuelveDash();
  };
  press({500, 800});
  watch();
  for (Vec2 m : g.moves) {
    moveBy(m);
    watch();
  }
  for (int i = 0; i < g.stillBeforeRelease; ++i) {
    holdStill(1);
    watch();
  }
  release();
  for (int i = 0; i < 10; ++i) {
    frame();
    watch();
  }
  EXPECT_EQ(steered, g.steers);
  EXPECT_EQ(dashed, g.dashes);
}

// Rises 100 in three frames, each of the last two moving 45, against 4 per frame in the slow drag
// that never dashes.
const std::vector<Vec2> kFlickUp = {{0, 10}, {0, 45}, {0, 45}};

INSTANTIATE_TEST_SUITE_P(
    Thresholds, TouchGestures,
    testing::Values(Gesture{"tap", {}, 0, false, false},
                    Gesture{"held_with_jitter", {{2, 0}, {-2, 1}, {1, 1}, {-1, -2}}, 40, false, false},
                    Gesture{"slow_drag", std::vector<Vec2>(60, Vec2{4, 0}), 0, true, false},
                    Gesture{"flick", kFlickUp, 0, true, true},
                    // 6 frames at 1/60 s = 0.1 s: the flick is still armed.
                    Gesture{"flick_released_in_time", kFlickUp, 6, true, true},
                    // 9 frames = 0.15 s > 0.12 s: the flick has gone cold.
                    Gesture{"flick_held_too_long", kFlickUp, 9, true, false}),
    [](const testing::TestParamInfo<Gesture>& info) { return std::string(info.param.name); });

TEST_F(GameplayTest, DashGoesTheWayOfTheLastSteeringAndSharpTurnsSteerWithinTwoFrames) {
  PlayerController& p = spawnPlayer();
  press({500, 800});
  // Angles are in degrees with 0 to the right and 90 up, as the next checks show.
  for (int i = 0; i < 6; ++i) moveBy({8, 0});
  EXPECT_FLOAT_EQ(p.DevuelveAngle(), 0);
  moveBy({0, 8});
  moveBy({0, 8});
  EXPECT_NEAR(p.DevuelveAngle(), 90, 1e-3);
  // One frame of 40 is enough both to arm the dash and to turn the angle from 90 to 180 before the
  // release.
  moveBy({-40, 0});  // a flick to the left
  release();
  EXPECT_TRUE(p.DevuelveDash());
  EXPECT_NEAR(p.DevuelveAngle(), 180, 1e-3);
}

// A window position where a press lands on the named UI element, or none.
std::optional<Vec2> spotOf(eng::World& w, const std::string& name) {
  const auto& ui = w.system<eng::UiSystem>();
  // Samples the window every 10 units, so an element smaller than that could slip between the
  // points. Only the first hit counts: a spot where another element is listed first is passed
  // over.
  for (int y = 5; y < w.frameHeight(); y += 10)
    for (int x = 5; x < w.frameWidth(); x += 10) {
      const Vec2 at{float(x), float(y)};
      const auto hits = ui.raycastAll(at);
      if (!hits.empty() && hits.front().object->name() == name) return at;
    }
  return std::nullopt;
}

TEST_F(GameplayTest, APressThatTheHudTakesNeverSteersOrDashes) {
  struct Case {
    const char* what;
    std::vector<Vec2> moves;
    bool pauses;  // released over the button
  };
  // The first row's moves add up to (0, 6), so the release is still over the button and pauses.
  // The second ends 310 away in y, so the button does not fire, and the flick must not turn into a
  // dash either.
  const Case cases[] = {
      {"a tap that wobbles on the pause button", {{6, 0}, {0, 6}, {-6, 0}}, true},
      {"a flick that starts on the pause button and leaves it", {{0, -10}, {0, -150}, {0, -150}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Loading the level again gives each case its own player, unaffected by the case before.
    PlayerController& p = openLevel("Level1.1");
    const auto spot = spotOf(world(), "BotonPausa");
    ASSERT_TRUE(spot) << "the HUD of Level1.1 has no pause button to press";
    bool steered = false;
    press(*spot);
    for (Vec2 m : c.moves) {
      moveBy(m);
      steered = steered || p.DevuelveTocando();
    }
    release();
    EXPECT_FALSE(steered);
    EXPECT_FALSE(p.DevuelveDash());
    EXPECT_EQ(CheckPause::instance()->juegoPausado, c.pauses);
    // Undoes the pause so that the next case does not start with the game still paused.
    if (c.pauses) CheckPause::instance()->RenaudarJuego();
  }
  // The same flick on open ground still steers and dashes.
  PlayerController& p = openLevel("Level1.1");
  press({float(world().frameWidth()) / 2, float(world().frameHeight()) / 2});
  for (Vec2 m : kFlickUp) moveBy(m);
  release();
  EXPECT_TRUE(p.DevuelveDash());
}

TEST_F(GameplayTest, TouchesAreIgnoredWhileThePlayerIsFrozenAndAHeldPressStartsAfresh) {
  PlayerController& p = spawnPlayer();
  p.AsignarPausa(true);
  press({500, 800});
  // The pointer travels 400 in all during the freeze, far more than the flicks above, so any
  // carried-over motion would show as a dash at the release.
  for (int i = 0; i < 10; ++i) moveBy({0, 40});
  EXPECT_FALSE(p.DevuelveTocando());
  EXPECT_FLOAT_EQ(speed(), 0);
  p.AsignarPausa(false);
  // The first held frame after the release is the press: no flick carried over from the freeze.
  holdStill(1);
  release();
  EXPECT_FALSE(p.DevuelveDash());
  // A new press must steer normally again, which shows that the reader was only ignoring touches,
  // not stuck.
  press({500, 800});
  moveBy({0, 8});
  moveBy({0, 8});
  EXPECT_NEAR(p.DevuelveAngle(), 90, 1e-3);
}

TEST_F(GameplayTest, OneTouchReaderLivesAcrossScenesAndServesEachNewPlayer) {
  spawnPlayer();
  // The world now has two readers; after two frames a single one must be left, and it must still
  // be the only one once a level is loaded.
  world().instantiate(eng::Template{.prefab = "TouchController", .object = {}}, {0, 0});
  frames(2);
  EXPECT_EQ(world().findAllByType<TouchController>().size(), 1u);
  PlayerController& next = openLevel("Level1.1");
  EXPECT_EQ(world().findAllByType<TouchController>().size(), 1u);
  press({500, 800});
  moveBy({0, 10});
  EXPECT_TRUE(next.DevuelveTocando()) << "the kept reader steers the new scene's player";
}

}  // namespace
