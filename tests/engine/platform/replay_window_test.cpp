// A replay watched in a real window (under a virtual display) of another size and shape than the
// screen it was recorded on: it plays on the recorded screen, scaled to fit the window whole, so the
// recorded touches (screen pixels) solve the world as they did when it was recorded.

#include "display_session.hpp"

#include "engine/core/world.hpp"
#include "engine/platform/forwarding_backend.hpp"
#include "engine/platform/frame_loop.hpp"
#include "engine/platform/replay_backend.hpp"
#include "engine/platform/sdl/sdl_backend.hpp"
#include "game/flow/DataManager.hpp"
#include "game/flow/GameIdentity.hpp"
#include "game/player/PlayerController.hpp"
#include "game/player/gameplay_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The window at full speed: the replay's frames last their recorded time whatever the pace, so
// the levels' frame-rate target (a behaviour asks for 60 every frame) is not handed on.
class Unpaced : public eng::ForwardingBackend {
 public:
  explicit Unpaced(eng::SdlBackend& window) : ForwardingBackend(window) { window.setTargetFrameRate(100000); }
  void setTargetFrameRate(int) override {}
};

bool black(eng::Color c) { return c.r < 0.02f && c.g < 0.02f && c.b < 0.02f; }

TEST(ReplayWindow, AReplayRecordedOnAPhoneScreenSolvesItsWorldScaledIntoAWindowOfAnotherShape) {
  testsupport::keepVideoForTheRun();
  std::string error;
  // 600 x 800 points, 3:4, against the recording's 1080 x 1920, 9:16.
  auto window = eng::SdlBackend::open({.width = 600, .height = 800, .title = "test", .hidden = false}, error);
  if (!window) GTEST_SKIP() << "no display for a window test (" << error << "); run under xvfb-run";
  const int windowW = window->screenWidth(), windowH = window->screenHeight();
  ASSERT_GT(windowW * 1920, windowH * 1080) << "the window must be wider in shape than the recording";

  auto data = eng::ReplayData::load(std::string(PROJECT_CONTENT_DIR) + "/replays/world1.replay",
                                    identity::kReplayMagic, error);
  ASSERT_TRUE(data) << error;
  ASSERT_EQ(data->screenWidth, 1080);
  ASSERT_EQ(data->screenHeight, 1920);
  Unpaced unpaced(*window);
  eng::ReplayBackend replay(unpaced, *data);
  ASSERT_TRUE(replay.playAtRecordedSize(error)) << error;
  EXPECT_EQ(replay.screenWidth(), 1080);
  EXPECT_EQ(replay.screenHeight(), 1920);

  const std::string dataDir = playtest::freshDir();
  eng::World world(replay, {.contentDir = PROJECT_CONTENT_DIR, .dataDir = dataDir});
  ASSERT_TRUE(world.loadSceneNow("Level1.1"));
  std::vector<std::string> scenes{"Level1.1"};
  long otherSize = 0;  // frames run for another screen than the recorded one
  while (!replay.finished()) {
    // The last frame is kept: the whole window, bars and all.
    if (replay.frame() + 1 == data->endFrame) window->setCaptureFrames(true);
    eng::runFrame(replay, world);
    if (world.frameWidth() != 1080 || world.frameHeight() != 1920) ++otherSize;
    if (world.sceneName() != scenes.back()) scenes.push_back(world.sceneName());
  }
  EXPECT_EQ(otherSize, 0) << "of " << data->endFrame << " frames";
  EXPECT_EQ(scenes, (std::vector<std::string>{"Level1.1", "Level1.2", "Level1.3"}));
  auto* player = world.findByType<PlayerController>();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->DevuelveNivelCompletado());
  auto* saved = world.findByType<DataManager>();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->DevuelveMundo(), 2);

  // The picture fills the window's height, centred: black bars left and right, the level between.
  const eng::RgbaImage& shot = window->lastFrame();
  ASSERT_EQ(shot.width, windowW);
  ASSERT_EQ(shot.height, windowH);
  const int pictureW = windowH * 1080 / 1920, left = (windowW - pictureW) / 2;
  for (int y = 0; y < windowH; y += windowH / 8) {
    SCOPED_TRACE("row " + std::to_string(y));
    EXPECT_TRUE(black(shot.at(left - 3, y)));
    EXPECT_TRUE(black(shot.at(left + pictureW + 2, y)));
    EXPECT_FALSE(black(shot.at(left + 3, y))) << "the level's background reaches the picture's left edge";
    EXPECT_FALSE(black(shot.at(left + pictureW - 4, y))) << "and its right edge";
  }
}

}  // namespace
