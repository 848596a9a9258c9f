// The frame as pixels: a small scene drawn in a real window (under a virtual display) and by the
// headless backend's offscreen renderer, checked at known points.

#include "display_session.hpp"
#include "support/test_world.hpp"

#include "engine/core/world.hpp"
#include "engine/platform/frame_loop.hpp"
#include "engine/platform/headless/headless_backend.hpp"
#include "engine/platform/sdl/sdl_backend.hpp"
#include "engine/platform/sdl/sdl_offscreen_frame.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using eng::Color;
using eng::RgbaImage;

// Adds a two-colour text across the top of the screen, as the UI would.
class TextOverlay : public eng::System {
 public:
  using System::System;
  int order() const override { return 100; }
  float size = 40;  // at a 960-pixel high screen
  void draw(eng::DrawList& list, int width, int height) override {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    list.add(eng::DrawText{
        .runs = {{"MMMM", Color{1, 0, 0, 1}}, {"MMMM", Color{0, 1, 0, 1}}},
        .pixelSize = size * h / 960,
        .boxMin = {0, h * 0.85f},
        .boxMax = {w, h * 0.95f},
    });
  }
};

struct Expect {
  const char* what;
  float x, y;  // fractions of the screen, from the bottom left
  Color color;
};

// Points of the RenderWindow scene (camera half height 5 units, centred on the origin).
const Expect kPoints[] = {
    {"background", 0.05f, 0.5f, Color::rgba8(0x20, 0x30, 0x40)},
    {"green box on the back layer", 0.5f - 150.0f / 540, 0.5f, Color::rgba8(0, 255, 0)},
    // The blue box has the higher order, but the red circle's layer is in front.
    {"red circle over the blue box", (270.0f + 60) / 540, 0.5f, Color::rgba8(255, 0, 0)},
    {"blue box over the green one", (270.0f + 130) / 540, 0.5f, Color::rgba8(0, 0, 255)},
    {"half-transparent white", 0.5f, 0.5f - 336.0f / 960, Color::rgba8(0x90, 0x98, 0xA0)},
};

void checkScene(const RgbaImage& frame) {
  ASSERT_FALSE(frame.empty());
  for (const auto& e : kPoints) {
    SCOPED_TRACE(e.what);
    const Color got = frame.at(static_cast<int>(e.x * frame.width), static_cast<int>(e.y * frame.height));
    // Renderers round differently: compare with a tolerance.
    EXPECT_NEAR(got.r, e.color.r, 3 / 255.0f);
    EXPECT_NEAR(got.g, e.color.g, 3 / 255.0f);
    EXPECT_NEAR(got.b, e.color.b, 3 / 255.0f);
  }
  // The text: red glyph pixels on the left half of its row, green ones on the right, none
  // outside the text's box.
  int red = 0, green = 0, redOnRight = 0, greenOnLeft = 0;
  for (int y = static_cast<int>(frame.height * 0.85f); y < static_cast<int>(frame.height * 0.95f); ++y)
    for (int x = 0; x < frame.width; ++x) {
      const Color c = frame.at(x, y);
      const bool left = x < frame.width / 2;
      if (c.r > 0.8f && c.g < 0.3f) (left ? red : redOnRight)++;
      if (c.g > 0.8f && c.r < 0.3f) (left ? greenOnLeft : green)++;
    }
  EXPECT_GT(red, 200);
  EXPECT_GT(green, 200);
  EXPECT_LT(redOnRight, red / 20);
  EXPECT_LT(greenOnLeft, green / 20);
}

TEST(FramePixels, WindowDrawsLayersBlendingAndText) {
  testsupport::keepVideoForTheRun();
  std::string error;
  auto window = eng::SdlBackend::open({}, error);
  if (!window) GTEST_SKIP() << "no display for a window test (" << error << "); run under xvfb-run";
  window->setCaptureFrames(true);
  testsupport::LogCapture log;
  testsupport::TempFolder data;
  eng::World world(*window, {.contentDir = testsupport::testContent(), .dataDir = data.path()});
  ASSERT_TRUE(world.loadSceneNow("RenderWindow"));
  world.system<TextOverlay>();
  eng::runFrame(*window, world);
  EXPECT_EQ(window->lastFrame().width, window->screenWidth());
  EXPECT_EQ(window->lastFrame().height, window->screenHeight());
  checkScene(window->lastFrame());
}

// The test scene drawn into an offscreen frame of the given size, one frame in.
struct OffscreenScene {
  OffscreenScene(int width, int height) {
    t.backend.setScreenSize(width, height);
    t.backend.setOffscreen(&offscreen);
    loaded = t.world->loadSceneNow("RenderWindow");
    t.world->system<TextOverlay>();
    t.frames(1);
  }
  eng::SdlOffscreenFrame offscreen;  // outlives the world, which draws into it
  testsupport::TestWorld t;
  bool loaded = false;
};

TEST(FramePixels, HeadlessOffscreenFrameDrawsTheSameScene) {
  OffscreenScene scene(540, 960);
  ASSERT_TRUE(scene.loaded);
  auto& t = scene.t;
  auto& offscreen = scene.offscreen;
  checkScene(offscreen.lastFrame());

  // A different screen shape redraws at the new size, the scene scaled by the height.
  t.backend.setScreenSize(1080, 1440);
  t.frames(1);
  ASSERT_EQ(offscreen.lastFrame().width, 1080);
  ASSERT_EQ(offscreen.lastFrame().height, 1440);
  const Color centre = offscreen.lastFrame().at(540, 720);
  EXPECT_NEAR(centre.r, 1, 0.02f);
}

// A first shape over the whole frame (the camera's background) is drawn as the clear colour: the
// picture must be the one drawing it gives, and a shape that is translucent, turned or short of an
// edge must still be drawn as a shape.
TEST(FramePixels, ABackgroundOverTheWholeFrameLooksAsIfDrawn) {
  constexpr int kW = 64, kH = 48;
  const Color back = Color::rgba8(0x20, 0x30, 0x40);
  const auto box = [](float cx, float cy, float w, float h, float degrees, Color c) {
    return eng::DrawShape{
        {.kind = eng::ShapeKind::Box, .size = {w, h}}, eng::Affine2::trs({cx, cy}, degrees, {1, 1}), c};
  };
  const auto picture = [&](std::initializer_list<eng::DrawShape> shapes) {
    eng::DrawList list;
    for (const auto& s : shapes) list.add(s);
    eng::SdlOffscreenFrame frame;
    frame.draw(list, kW, kH);
    return frame.lastFrame();
  };
  const eng::DrawShape red = box(16, 12, 8, 8, 0, Color{1, 0, 0, 1});
  // Drawn as shapes: a speck first keeps the background from being the first item.
  const eng::DrawShape speck = box(-50, -50, 1, 1, 0, Color{1, 1, 1, 1});
  const RgbaImage drawn = picture({speck, box(kW / 2.0f, kH / 2.0f, kW + 4, kH + 4, 0, back), red});
  const RgbaImage cleared = picture({box(kW / 2.0f, kH / 2.0f, kW + 4, kH + 4, 0, back), red});
  ASSERT_FALSE(drawn.empty());
  ASSERT_EQ(cleared.pixels, drawn.pixels);
  EXPECT_NEAR(cleared.at(0, 0).b, back.b, 1 / 255.0f);
  EXPECT_NEAR(cleared.at(16, 12).r, 1, 1 / 255.0f);

  const struct {
    const char* what;
    eng::DrawShape first;
    int x, y;  // a pixel to look at, from the bottom left
    Color seen;
  } rows[] = {
      {"translucent: blended over black", box(32, 24, 68, 52, 0, back.withAlpha(0.5f)), 0, 0,
       Color{back.r * 0.5f, back.g * 0.5f, back.b * 0.5f, 1}},
      // As wide and high as the frame once turned, yet its band leaves the top left corner.
      {"turned: a corner left black", box(32, 24, 400, 60, 15, back), 0, kH - 1, Color{0, 0, 0, 1}},
      {"short of the left edge", box(34, 24, 60, 52, 0, back), 0, 0, Color{0, 0, 0, 1}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const Color got = picture({r.first}).at(r.x, r.y);
    EXPECT_NEAR(got.r, r.seen.r, 2 / 255.0f);
    EXPECT_NEAR(got.g, r.seen.g, 2 / 255.0f);
    EXPECT_NEAR(got.b, r.seen.b, 2 / 255.0f);
  }
}

TEST(FramePixels, UnchangedTextsAreNotRasterisedAgain) {
  OffscreenScene scene(270, 480);
  ASSERT_TRUE(scene.loaded);
  auto& t = scene.t;
  auto& offscreen = scene.offscreen;
  const auto first = offscreen.frameRenderer()->texts().stats();
  EXPECT_EQ(first.misses, 1u);  // both runs say the same thing at the same size
  t.frames(10);
  const auto later = offscreen.frameRenderer()->texts().stats();
  EXPECT_EQ(later.misses, 1u);
  EXPECT_EQ(later.hits, first.hits + 20);
}

TEST(FramePixels, TextsUnusedForAWhileAreDropped) {
  OffscreenScene scene(270, 480);
  ASSERT_TRUE(scene.loaded);
  auto& t = scene.t;
  auto& offscreen = scene.offscreen;
  auto& cache = offscreen.frameRenderer()->texts();
  EXPECT_EQ(cache.size(), 1u);
  t.world->system<TextOverlay>().size = 30;
  t.frames(static_cast<int>(eng::SdlTextCache::kKeepFrames) + 1);
  EXPECT_GE(cache.stats().evictions, 1u);
  EXPECT_EQ(cache.size(), 1u);
}

// A text that changes every frame is laid out from cached glyphs: it must land on the very pixels
// the whole line's raster gives, at the sizes and alignments the HUD uses, with a glyph reaching
// left of the line's start ("T") and pairs a kerning table would pull together ("AV").
TEST(FramePixels, ATextDrawnFromGlyphsMatchesItsWholeRaster) {
  constexpr int kW = 300, kH = 120;
  const auto picture = [&](std::vector<eng::TextRun> runs, float size, eng::HAlign align, bool changing) {
    eng::DrawList list;
    list.add(eng::DrawText{.runs = std::move(runs),
                           .pixelSize = size,
                           .boxMin = {7.3f, 10},
                           .boxMax = {kW - 11.0f, kH - 10.0f},
                           .hAlign = align,
                           .changing = changing});
    eng::SdlOffscreenFrame frame;
    frame.draw(list, kW, kH);
    return frame.lastFrame();
  };
  const Color white{1, 1, 1, 1}, gold = Color::rgba8(0xFF, 0xD8, 0x4A);
  const struct {
    std::vector<eng::TextRun> runs;
    float size;
    eng::HAlign align;
  } cases[] = {
      {{{"12.34", white}}, 40, eng::HAlign::Center},
      {{{"59.99", white}}, 17, eng::HAlign::Left},
      {{{"1:05.90", white}}, 73, eng::HAlign::Right},
      {{{"0.0", white}, {"7", gold}}, 29, eng::HAlign::Center},
      {{{"Tiempo 3:07", white}}, 33, eng::HAlign::Left},
      {{{"Wave AV", white}}, 45, eng::HAlign::Center},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.runs.front().text + " at " + std::to_string(c.size));
    const RgbaImage whole = picture(c.runs, c.size, c.align, false);
    const RgbaImage glyphs = picture(c.runs, c.size, c.align, true);
    ASSERT_FALSE(whole.empty());
    int lit = 0, differ = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const Color p = whole.at(x, y), q = glyphs.at(x, y);
        if (p.g > 0.5f) ++lit;
        if (std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b) > 3 / 255.0f) ++differ;
      }
    EXPECT_GT(lit, 20);
    EXPECT_EQ(differ, 0);
  }
}

// A stopwatch's text rewritten every frame costs no raster once its glyphs are cached, and a
// malformed byte in it is drawn as a replacement glyph.
TEST(FramePixels, ATextThatChangesEveryFrameIsNotRasterisedAgain) {
  eng::SdlOffscreenFrame frame;
  const auto draw = [&](std::string text) {
    eng::DrawList list;
    list.add(eng::DrawText{.runs = {{std::move(text), Color{1, 1, 1, 1}}},
                           .pixelSize = 36,
                           .boxMin = {0, 0},
                           .boxMax = {200, 60},
                           .changing = true});
    frame.draw(list, 200, 60);
  };
  for (int hundredths = 0; hundredths < 200; ++hundredths)
    draw(std::to_string(hundredths / 100) + "." + std::to_string(hundredths % 100 / 10) +
         std::to_string(hundredths % 10));
  auto& cache = frame.frameRenderer()->texts();
  EXPECT_EQ(cache.stats().misses, 0u);
  EXPECT_EQ(cache.stats().glyphMisses, 11u);  // ten digits and the point
  EXPECT_EQ(cache.stats().glyphHits, 200u * 4 - 11);
  draw("1.\xFF\xC3");
  EXPECT_EQ(cache.stats().glyphMisses, 12u);
  EXPECT_FALSE(frame.lastFrame().empty());
}

TEST(FramePixels, MissingFontIsReportedOnceAndTextsAreSkipped) {
  testsupport::TestWorld t;
  t.log.expectError("cannot open the font");
  eng::SdlOffscreenFrame offscreen("/nonexistent/NoSuchFont.ttf");
  t.backend.setScreenSize(270, 480);
  t.backend.setOffscreen(&offscreen);
  ASSERT_TRUE(t.world->loadSceneNow("RenderWindow"));
  t.world->system<TextOverlay>();
  t.frames(3);
  EXPECT_EQ(t.log.errors().size(), 1u);
  EXPECT_FALSE(offscreen.lastFrame().empty());
}

}  // namespace
