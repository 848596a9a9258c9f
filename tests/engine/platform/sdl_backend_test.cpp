/*
 * The SDL backend is checked in a real window, and the backend choice in headless runs that may
 * leave a screenshot. The window tests keep video started, open a window and skip themselves if
 * there is no display. They put events in SDL's own queue, and the next beginFrame takes them in,
 * so each result is read after that call. The headless tests open a choice from launch options,
 * run a world's frames on its backend and then ask for the picture.
 */
#include "engine/platform/sdl/sdl_backend.hpp"

#include "display_session.hpp"
#include "support/test_world.hpp"

#include "engine/core/world.hpp"
#include "engine/platform/frame_loop.hpp"
#include "engine/platform/sdl/backend_choice.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>

namespace {

TEST(SdlBackend, LanguageComesFromThePreferredLocalesWithEnglishAsFallback) {
  struct Row {
    const char* locales;
    const char* language;
  };
  // The first locale wins, and only its language part is kept, in lower case: "EN-gb" gives "en".
  const Row rows[] = {{"es_ES,en_US", "es"}, {"EN-gb", "en"}, {"fr", "fr"}, {"", "en"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.locales);
    SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, r.locales);
    EXPECT_EQ(eng::SdlBackend::preferredLanguage(), r.language);
  }
  // The hint holds for the whole process, so without this later tests would still see the last
  // row's locale.
  SDL_ResetHint(SDL_HINT_PREFERRED_LOCALES);
}

TEST(SdlBackend, WindowIsPortraitPacesFramesAndQuitsOnClose) {
  testsupport::keepVideoForTheRun();
  std::string error;
  auto window = eng::SdlBackend::open({}, error);
  if (!window) GTEST_SKIP() << "no display for a window test (" << error << "); run under xvfb-run";
  EXPECT_GT(window->screenHeight(), window->screenWidth());
  // Multiplying crosswise tests for exactly 9:16 in whole numbers, with no rounding.
  EXPECT_EQ(window->screenWidth() * 16, window->screenHeight() * 9);

  window->setTargetFrameRate(30);
  // This first frame's time is thrown away, as it does not span two paced frames. The six after it
  // must average 33.3 ms, give or take 10 ms.
  window->beginFrame();
  double total = 0;
  for (int i = 0; i < 6; ++i) total += window->beginFrame().realSeconds;
  EXPECT_NEAR(total / 6, 1.0 / 30, 0.01);

  window->setLanguage("es");
  EXPECT_EQ(window->systemLanguage(), "es");

  EXPECT_FALSE(window->quitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  window->beginFrame();
  EXPECT_TRUE(window->quitRequested());
}

TEST(SdlBackend, ScreenSizeFollowsTheWindowAndF11TogglesFullscreen) {
  testsupport::keepVideoForTheRun();
  std::string error;
  auto window = eng::SdlBackend::open({}, error);
  if (!window) GTEST_SKIP() << "no display for a window test (" << error << "); run under xvfb-run";
  SDL_SetWindowSize(window->window(), 600, 800);
  // The X server answers in its own time, slowly on a loaded machine: wait for sizes by the clock,
  // up to a few seconds, rather than for a count of frames.
  eng::FrameInput input;
  // Runs frames until one reports the wanted size, leaving the last one in input. Running out of
  // time is no failure here; the checks after each call report the wrong size. If input already
  // has the size, no frame is run.
  auto framesUntil = [&](int w, int h) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while ((input.width != w || input.height != h) && std::chrono::steady_clock::now() < giveUp) {
      SDL_Delay(5);
      input = window->beginFrame();
    }
  };
  framesUntil(600, 800);
  // The frame's input carries the new size.
  EXPECT_EQ(input.width, 600);
  EXPECT_EQ(input.height, 800);
  EXPECT_EQ(window->screenWidth(), 600);
  EXPECT_EQ(window->screenHeight(), 800);
  // The pointer maps onto the new size: the window's top left is (0, 800).
  SDL_Event press{};
  // The zeroed event puts the press at SDL's (0, 0), the top left with y going down. The engine's
  // y goes up from the bottom, so the press must read 800.
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  SDL_PushEvent(&press);
  input = window->beginFrame();
  EXPECT_TRUE(input.pointerDown);
  EXPECT_NEAR(input.pointerPosition.y, 800, 1e-3f);

  // F11 both ways. Under a bare virtual display there is no window manager to grant full screen:
  // the frame must still cover the screen, and come back to the window's size.
  SDL_Rect screen{};
  // The display's own size is what a fullscreen frame must reach, whatever the virtual screen was
  // set to.
  ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0) << SDL_GetError();
  SDL_Event f11{};
  f11.type = SDL_KEYDOWN;
  f11.key.keysym.sym = SDLK_F11;
  SDL_PushEvent(&f11);
  input = window->beginFrame();
  // The state flips in the very frame that takes the key, while the new size may arrive some
  // frames later.
  EXPECT_TRUE(window->fullscreen());
  framesUntil(screen.w, screen.h);
  EXPECT_EQ(input.width, screen.w);
  EXPECT_EQ(input.height, screen.h);
  // SDL copies a pushed event into its queue, so the same one can be sent again.
  SDL_PushEvent(&f11);
  input = window->beginFrame();
  EXPECT_FALSE(window->fullscreen());
  framesUntil(600, 800);
  EXPECT_EQ(input.width, 600);
  EXPECT_EQ(input.height, 800);
}

TEST(BackendChoice, HeadlessScreenshotDrawsOnlyTheFrameItKeepsAndWritesItsPng) {
  testsupport::TempFolder out;
  eng::LaunchOptions options;
  options.headless = true;
  options.screenshot = out.path() + "/shot.png";
  options.language = "es";
  eng::BackendChoice choice;
  std::string error;
  ASSERT_TRUE(choice.open(options, "test", error)) << error;
  EXPECT_EQ(choice.backend().systemLanguage(), "es");

  // Nothing drawn yet: a clear error, no file.
  EXPECT_FALSE(choice.writeScreenshot(options.screenshot, error));
  EXPECT_NE(error.find("no frame was drawn"), std::string::npos) << error;

  // The world saves into the same temporary folder that receives the screenshot.
  eng::World world(choice.backend(), {.contentDir = testsupport::testContent(), .dataDir = out.path()});
  ASSERT_TRUE(world.loadSceneNow("RenderWindow"));
  eng::runFrame(choice.backend(), world);
  eng::runFrame(choice.backend(), world);
  EXPECT_FALSE(choice.writeScreenshot(options.screenshot, error)) << "only the kept frame is drawn";
  // Must come before the frame it is meant for: the two frames already run left no picture to
  // write.
  choice.keepNextFrame();
  eng::runFrame(choice.backend(), world);
  ASSERT_TRUE(choice.writeScreenshot(options.screenshot, error)) << error;
  std::ifstream file(options.screenshot, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), {});
  // The checks below read up to byte 23, the end of the height.
  ASSERT_GT(bytes.size(), 24u);
  EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
  // PNG stores its numbers with the high byte first. Each char goes through uint8_t because a
  // signed one of 0x80 or more would spread its sign over the higher bits. For 1080 the bytes are
  // 0, 0, 4 and 0x38: 4 * 256 + 56.
  auto be32 = [&](std::size_t at) {
    return (std::uint32_t(std::uint8_t(bytes[at])) << 24) |
           (std::uint32_t(std::uint8_t(bytes[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(bytes[at + 2])) << 8) | std::uint8_t(bytes[at + 3]);
  };
  // The width follows the 8-byte signature and the first chunk's 4-byte length and 4-byte type, so
  // it starts at byte 16, with the height at 20.
  EXPECT_EQ(be32(16), 1080u);  // the headless screen
  EXPECT_EQ(be32(20), 1920u);
}

TEST(BackendChoice, HeadlessWithoutScreenshotDrawsNothing) {
  eng::LaunchOptions options;
  options.headless = true;
  eng::BackendChoice choice;
  std::string error;
  ASSERT_TRUE(choice.open(options, "test", error));
  testsupport::TempFolder data;
  eng::World world(choice.backend(), {.contentDir = testsupport::testContent(), .dataDir = data.path()});
  ASSERT_TRUE(world.loadSceneNow("RenderWindow"));
  eng::runFrame(choice.backend(), world);
  // The frame ran, but no screenshot was asked for in the options, so there is no picture to
  // write.
  EXPECT_FALSE(choice.writeScreenshot(data.path() + "/none.png", error));
}

}  // namespace
