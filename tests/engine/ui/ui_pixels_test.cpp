// The UI as pixels: a fixture scene drawn by the headless backend's offscreen renderer (the same
// renderer as the window's), checked at known points.

#include "tests/engine/ui/ui_world.hpp"

#include "engine/platform/sdl/sdl_offscreen_frame.hpp"
#include "engine/render/rgba_image.hpp"

#include <gtest/gtest.h>

namespace {

using eng::Color;

struct PixelAt {
  const char* what;
  int x, y;  // window pixels of a 540 x 960 window, from the bottom left
  Color color;
};

// One frame of a fixture scene in a 540 x 960 window, as pixels.
struct DrawnScene {
  explicit DrawnScene(const char* scene) {
    w.backend.setOffscreen(&offscreen);
    w.load(scene);
    w.t.frame();
  }
  uitest::UiWorld w{540, 960};
  eng::SdlOffscreenFrame offscreen;
  const eng::RgbaImage& frame = offscreen.lastFrame();
};

TEST(UiPixels, CanvasesDrawOverTheWorldInOrderWithBlendingAndShapes) {
  DrawnScene drawn("UiPixels");
  const eng::RgbaImage& frame = drawn.frame;
  ASSERT_EQ(frame.width, 540);
  ASSERT_EQ(frame.height, 960);

  const PixelAt points[] = {
      {"the world's background", 20, 480, Color::rgba8(0x20, 0x30, 0x40)},
      {"the world's sprite beside the UI", 160, 480, Color::rgba8(255, 0, 0)},
      {"a UI image over the world's sprite", 270, 480, Color::rgba8(0, 0, 255)},
      {"the canvas with the higher sort order in front", 420, 480, Color::rgba8(0, 255, 0)},
      {"half-transparent white over the background", 270, 780, Color::rgba8(0x90, 0x98, 0xA0)},
      {"a rounded box at its middle", 270, 180, Color::rgba8(255, 255, 0)},
      {"a rounded box's corner left out", 172, 132, Color::rgba8(0x20, 0x30, 0x40)},
  };
  for (const auto& e : points) {
    SCOPED_TRACE(e.what);
    const Color got = frame.at(e.x, e.y);
    EXPECT_NEAR(got.r, e.color.r, 3 / 255.0f);
    EXPECT_NEAR(got.g, e.color.g, 3 / 255.0f);
    EXPECT_NEAR(got.b, e.color.b, 3 / 255.0f);
  }

  // The marked-up label at the top: red glyphs on the left half of its row, green on the right.
  int red = 0, green = 0, misplaced = 0;
  for (int y = 960 - 100; y < 960 - 20; ++y)
    for (int x = 0; x < 540; ++x) {
      const Color c = frame.at(x, y);
      const bool left = x < 270;
      if (c.r > 0.8f && c.g < 0.3f) (left ? red : misplaced)++;
      if (c.g > 0.8f && c.r < 0.3f) (left ? misplaced : green)++;
    }
  EXPECT_GT(red, 200);
  EXPECT_GT(green, 200);
  EXPECT_LT(misplaced, (red + green) / 20);
}

TEST(UiPixels, AWrappingTextBreaksAtSpacesWithinItsBox) {
  DrawnScene drawn("UiWrap");
  const eng::RgbaImage& frame = drawn.frame;
  // The box is 300 window pixels wide, centred: x from 120 to 420.
  int outside = 0, lines = 0;
  bool inLine = false;
  for (int y = 0; y < 960; ++y) {
    bool ink = false;
    for (int x = 0; x < 540; ++x) {
      if (frame.at(x, y).r < 0.5f) continue;
      ink = true;
      if (x < 118 || x > 422) ++outside;
    }
    if (ink && !inLine) ++lines;
    inLine = ink;
  }
  EXPECT_EQ(outside, 0) << "no glyph past the box's sides";
  EXPECT_GE(lines, 4) << "the sentence takes several lines";
}

}  // namespace
