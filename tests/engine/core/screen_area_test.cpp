/*
 * Checks how the playing area is cut from a window, then how a world uses it. ScreenArea::fit
 * takes a window size and gives the largest centred rectangle whose height to width lies between
 * 4:3 and 21:9, in whole pixels. The first tests compare it with tables. The later ones set a
 * window size on the test backend and call fit with the same size, then hold the pointer, the
 * canvas and the drawn pixels against that result.
 */
#include "engine/core/screen_area.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using eng::ScreenArea;

TEST(ScreenArea, TheLargestCentredPortraitAreaBetweenThreeByFourAndNineByTwentyOne) {
  struct Row {
    const char* what;
    int w, h;
    ScreenArea area;
  };
  // Too wide a window keeps its height: 1080 * 3 / 4 = 810 wide, at x = (1920 - 810) / 2 = 555.
  // Too tall a one keeps its width: 300 * 21 / 9 = 700 high, at y = 100. Fractions are dropped, so
  // 3x3 gives 2.25, thus 2 wide, and 1x1 gives 0.75, thus no area.
  const Row rows[] = {
      {"9:16 phone: all of it", 1080, 1920, {0, 0, 1080, 1920}},
      {"9:20 window: all of it", 432, 960, {0, 0, 432, 960}},
      {"3:4 tablet: all of it", 1536, 2048, {0, 0, 1536, 2048}},
      {"9:21: all of it", 1080, 2520, {0, 0, 1080, 2520}},
      {"very tall: bars above and below", 300, 900, {0, 100, 300, 700}},
      {"landscape full HD: bars at the sides", 1920, 1080, {555, 0, 810, 1080}},
      {"square", 1000, 1000, {125, 0, 750, 1000}},
      {"very wide", 3000, 200, {1425, 0, 150, 200}},
      {"a strip one pixel wide", 1, 1000, {0, 499, 1, 2}},
      {"tiny", 3, 3, {0, 0, 2, 3}},
      {"too small for any area", 1, 1, {}},
      {"no window yet", 0, 0, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const ScreenArea a = ScreenArea::fit(r.w, r.h);
    EXPECT_EQ(a, r.area) << a.x << "," << a.y << " " << a.width << "x" << a.height;
    if (a.empty()) continue;
    const float shape = static_cast<float>(a.height) / static_cast<float>(a.width);
    // Dropping a fraction moves the shape inward, not past a limit: 3x3 gives 3 / 2 = 1.5, above 4
    // / 3.
    EXPECT_GE(shape, ScreenArea::kWidest - 1e-6f);
    EXPECT_LE(shape, ScreenArea::kTallest + 1e-6f);
    // Centred: the bars on either side differ by a pixel at most.
    EXPECT_LE(std::abs((r.w - a.x - a.width) - a.x), 1);
    EXPECT_LE(std::abs((r.h - a.y - a.height) - a.y), 1);
  }
}

TEST(ScreenArea, APointIsInsideOnlyWithinTheArea) {
  const ScreenArea a = ScreenArea::fit(1920, 1080);  // x 555..1365
  struct Row {
    float x, y;
    bool inside;
  };
  // The left and bottom edges belong to the area and the right and top ones do not: 555 is inside,
  // 1365 is outside.
  const Row rows[] = {{960, 540, true},   {555, 0, true},      {554.9f, 540, false}, {1364.9f, 1079.9f, true},
                      {1365, 540, false}, {960, -0.1f, false}, {960, 1080, false},   {10, 10, false}};
  for (const Row& r : rows) EXPECT_EQ(a.contains({r.x, r.y}), r.inside) << r.x << ", " << r.y;
}

}  // namespace

// The area in a world: the pointer, the UI canvas and the drawn frame, for windows of every shape.

#include "support/test_world.hpp"

#include "engine/platform/sdl/sdl_offscreen_frame.hpp"
#include "engine/render/screen_bars.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect.hpp"

namespace {

struct Window {
  const char* what;
  int w, h;
};
// The very tall window has bars above and below, the portrait one none. In the tiny one the spare
// column is on the right, so a.x is 0.
const Window kWindows[] = {{"portrait", 1080, 1920}, {"landscape", 1920, 1080},
                           {"very tall", 300, 900},  {"very wide", 3000, 200},
                           {"tiny", 3, 3},           {"square", 600, 600}};

TEST(ScreenAreaWorld, PressesOutsideTheAreaAreIgnoredAndHeldPressesStayInsideIt) {
  for (const Window& win : kWindows) {
    SCOPED_TRACE(win.what);
    testsupport::TestWorld t;
    t.backend.setScreenSize(win.w, win.h);
    const ScreenArea a = ScreenArea::fit(win.w, win.h);
    EXPECT_EQ(t.world->screenArea(), a);
    const eng::Vec2 centre{a.x + a.width / 2.0f, a.y + a.height / 2.0f};
    const eng::Pointer& p = t.world->pointer();

    // A press on a bar (or anywhere, when there is no bar: just outside the window) never goes down.
    const eng::Vec2 bar = a.x > 0   ? eng::Vec2{a.x / 2.0f, centre.y}
                          : a.y > 0 ? eng::Vec2{centre.x, a.y / 2.0f}
                                    : eng::Vec2{-5.0f, centre.y};
    t.press(bar);
    t.frames(2);
    EXPECT_FALSE(p.down);
    t.release();
    t.frames(1);
    if (a.empty()) continue;

    // Inside: the position as it is.
    t.press(centre);
    t.frames(1);
    EXPECT_TRUE(p.down);
    EXPECT_TRUE(p.pressedThisFrame);
    EXPECT_EQ(p.position, centre);
    // Slid out over the left bar and below the window: held at the area's edge.
    t.move({a.x - 40.0f, -30.0f});
    t.frames(1);
    EXPECT_TRUE(p.down);
    // Each axis is held on its own: in the 300x900 window, -40 and -30 become 0 and 100.
    EXPECT_EQ(p.position, (eng::Vec2{static_cast<float>(a.x), static_cast<float>(a.y)}));
    t.release();
    t.frames(1);
    EXPECT_FALSE(p.down);
    EXPECT_TRUE(p.releasedThisFrame);
  }
}

TEST(ScreenAreaWorld, AHeldPressLetsGoWhenTheFrameHasNoPixels) {
  testsupport::TestWorld t;
  t.backend.setScreenSize(1080, 1920);
  t.press({540, 960});
  t.frames(1);
  ASSERT_TRUE(t.world->pointer().down);
  // No release is sent: an empty area has no point to hold the press at, so it ends by itself.
  t.backend.setScreenSize(0, 0);
  t.frames(1);
  EXPECT_FALSE(t.world->pointer().down);
}

TEST(ScreenAreaWorld, ACanvasCoversTheAreaAtItsScale) {
  for (const Window& win : kWindows) {
    SCOPED_TRACE(win.what);
    testsupport::TestWorld t;
    t.backend.setScreenSize(win.w, win.h);
    const ScreenArea a = ScreenArea::fit(win.w, win.h);
    if (a.empty()) continue;
    eng::Object& ui = t.world->createObject("Ui");
    auto& canvas = ui.addComponent<eng::Canvas>();
    eng::Object& full = t.world->createObject("Todo", &ui);
    auto& rect = full.addComponent<eng::Rect>();
    // Stretched over its parent with no extra size, the rect takes the canvas's own bounds.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.size = {0, 0};
    t.frames(1);
    // 1920 units span the area's height, not the window's: 700 / 1920 for the very tall window.
    EXPECT_FLOAT_EQ(canvas.scale(), a.height / 1920.0f);
    const auto r = rect.screenRect();
    EXPECT_NEAR(r.min.x, a.x, 0.01f);
    EXPECT_NEAR(r.min.y, a.y, 0.01f);
    EXPECT_NEAR(r.max.x, a.x + a.width, 0.01f);
    EXPECT_NEAR(r.max.y, a.y + a.height, 0.01f);
  }
}

TEST(ScreenAreaWorld, TheCameraFillsTheAreaAndDarkenedBarsTheRest) {
  // RenderWindow: background #203040, camera half height 5 units, a green box on the back layer.
  struct Row {
    const char* what;
    int w, h;
  };
  for (const Row r : {Row{"landscape", 400, 200}, Row{"very tall", 100, 400}, Row{"phone", 180, 320}}) {
    SCOPED_TRACE(r.what);
    testsupport::TestWorld t;
    eng::SdlOffscreenFrame offscreen;
    t.backend.setScreenSize(r.w, r.h);
    t.backend.setOffscreen(&offscreen);
    ASSERT_TRUE(t.world->loadSceneNow("RenderWindow"));
    t.frames(1);
    const eng::RgbaImage& f = offscreen.lastFrame();
    ASSERT_EQ(f.width, r.w);
    const ScreenArea a = ScreenArea::fit(r.w, r.h);
    const eng::Color background = eng::Color::rgba8(0x20, 0x30, 0x40),
                     bars = eng::ScreenBars::barColour(background);
    auto near = [](eng::Color got, eng::Color want) {
      return std::abs(got.r - want.r) < 3 / 255.0f && std::abs(got.g - want.g) < 3 / 255.0f &&
             std::abs(got.b - want.b) < 3 / 255.0f;
    };
    // Just inside the area's corners: the camera's background.
    EXPECT_TRUE(near(f.at(a.x + 2, a.y + 2), background));
    // The last column is a.x + a.width - 1, so -3 is two pixels in from it, as +2 is from the
    // first.
    EXPECT_TRUE(near(f.at(a.x + a.width - 3, a.y + a.height - 3), background));
    // Just outside: the bars, when there are any.
    if (a.x > 0) {
      // For 400x200 the area is 150 wide at x 125, so columns 123 and 276 are read, the second bar
      // pixel on either side.
      EXPECT_TRUE(near(f.at(a.x - 2, r.h / 2), bars));
      EXPECT_TRUE(near(f.at(a.x + a.width + 1, r.h / 2), bars));
    }
    if (a.y > 0) {
      EXPECT_TRUE(near(f.at(r.w / 2, a.y - 2), bars));
      EXPECT_TRUE(near(f.at(r.w / 2, a.y + a.height + 1), bars));
    }
    // offscreen was declared after t and is destroyed first, so the backend must let go of it
    // here.
    t.backend.setOffscreen(nullptr);
  }
}

}  // namespace
