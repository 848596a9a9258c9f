// The camera size by screen shape, the held frame rate and the frame counter.

#include "support/test_world.hpp"

#include "engine/core/screen_area.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/text.hpp"
#include "game/ambience/CompruebaDispositivo.hpp"
#include "game/ambience/FPSTarget.hpp"
#include "game/ambience/ShowFps.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using testsupport::TestWorld;

struct ShapeRow {
  int width, height;
  const char* ratio;
  const char* label;
  float viewSize;  // with the default sizeCamara of 8
};

const ShapeRow kShapes[] = {
    {1080, 1920, "1.78", "IPHONE", 7},
    {1536, 2048, "1.33", "IPAD", 6.5f},
    {1080, 2338, "2.16", "IPHONE X", 8},
    {1125, 2436, "2.17", "IPHONE X", 8},
    {1080, 2160, "2.00", "IPHONE X", 8},
    {1000, 1770, "1.77", "OTRO", 8},
    {1000, 1790, "1.79", "OTRO", 8},
    {1242, 2688, "2.16", "IPHONE X", 8},
    // 1068 / 800 is 1.335 exactly, stored as a float just above it: "1.34" (a double gives "1.33").
    {800, 1068, "1.34", "OTRO", 8},
    {1920, 1080, "0.56", "OTRO", 8},
    {2048, 1536, "0.75", "OTRO", 8},
    {1080, 2520, "2.33", "OTRO", 8},
};

TEST(CompruebaDispositivo, TheShapeTableSetsTheCameraAndLogsTheShape) {
  for (const ShapeRow& r : kShapes) {
    SCOPED_TRACE(std::to_string(r.width) + " x " + std::to_string(r.height));
    EXPECT_EQ(CompruebaDispositivo::FormatoRatio(r.width, r.height), r.ratio);
    const auto clase = CompruebaDispositivo::ClasePantalla(r.ratio, 8);
    EXPECT_STREQ(clase.etiqueta, r.label);
    EXPECT_FLOAT_EQ(clase.viewSize, r.viewSize);
    // A window of a shape the game does not draw into whole is measured by its area instead.
    if (eng::ScreenArea::fit(r.width, r.height) != eng::ScreenArea{0, 0, r.width, r.height}) continue;
    TestWorld t;
    t.backend.setScreenSize(r.width, r.height);
    eng::Object& o = t.world->createObject("Main Camera");
    auto& camera = o.addComponent<eng::Camera>();
    o.addComponent<CompruebaDispositivo>();
    EXPECT_FLOAT_EQ(camera.viewSize, r.viewSize);
    EXPECT_EQ(CompruebaDispositivo::FormatoRatio(r.width, r.height), r.ratio);
    const std::string size = "WIDTH: " + std::to_string(r.width) + " / HEIGH: " + std::to_string(r.height);
    const auto& lines = t.log.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], size);
    EXPECT_EQ(lines[1], r.ratio);
    EXPECT_EQ(lines[2], r.label);
  }
}

TEST(CompruebaDispositivo, ALandscapeWindowIsMeasuredByItsThreeByFourArea) {
  TestWorld t;
  t.backend.setScreenSize(1920, 1080);
  eng::Object& o = t.world->createObject("Main Camera");
  auto& camera = o.addComponent<eng::Camera>();
  o.addComponent<CompruebaDispositivo>();
  EXPECT_FLOAT_EQ(camera.viewSize, 6.5f);
  EXPECT_TRUE(t.log.saw("WIDTH: 810 / HEIGH: 1080"));
  EXPECT_TRUE(t.log.saw("IPAD"));
}

TEST(CompruebaDispositivo, AnotherSizeCamaraShiftsEveryRowAndAResizedScreenIsMeasuredAgain) {
  TestWorld t;
  eng::Object& o = t.world->createObject("Main Camera");
  auto& camera = o.addComponent<eng::Camera>();
  auto& adapt = o.addComponent<CompruebaDispositivo>();
  adapt.sizeCamara = 10.75f;
  t.backend.setScreenSize(1536, 2048);
  t.frames(1);
  EXPECT_FLOAT_EQ(camera.viewSize, 9.25f);
  t.backend.setScreenSize(1080, 1920);
  t.frames(1);
  EXPECT_FLOAT_EQ(camera.viewSize, 9.75f);
  // No screen (a window still opening) leaves the camera as it was.
  t.backend.setScreenSize(0, 0);
  t.frames(1);
  EXPECT_FLOAT_EQ(camera.viewSize, 9.75f);
}

TEST(CompruebaDispositivo, WithoutACameraNothingIsSet) {
  TestWorld t;
  eng::Object& o = t.world->createObject("Sin camara");
  o.addComponent<CompruebaDispositivo>();
  t.frames(2);
  EXPECT_TRUE(t.log.saw("IPHONE"));
}

TEST(FPSTarget, AsksForItsRateAtCreationAndPutsItBackNextFrame) {
  TestWorld t;
  eng::Object& o = t.world->createObject("Fps");
  o.addComponent<FPSTarget>().target = 30;
  // The rate asked at creation is the default one; the field is content, read in the frame.
  EXPECT_EQ(t.backend.targetFrameRate(), 60);
  t.frames(1);
  EXPECT_EQ(t.backend.targetFrameRate(), 30);
  t.backend.setTargetFrameRate(144);
  t.frames(1);
  EXPECT_EQ(t.backend.targetFrameRate(), 30);
}

// The number the counter shows. The smoothed length nears the frame length from below and, in
// float, may stop a hair short of it: a steady 60 Hz reads 60 or 61.
int shownFps(const eng::Text& text) {
  EXPECT_TRUE(text.text.ends_with(" fps")) << text.text;
  return std::stoi(text.text);
}

struct Counter {
  TestWorld t;
  eng::Text* text = nullptr;
  ShowFps* fps = nullptr;
  Counter() {
    eng::Object& o = t.world->createObject("TextoFps");
    text = &o.addComponent<eng::Text>();
    fps = &o.addComponent<ShowFps>();
    fps->fpsText = &o;
  }
};

TEST(ShowFps, SmoothsTheGameFrameTimeAndShowsItsInverseRoundedUp) {
  Counter c;
  c.t.frames(1);
  // deltaTime 0 + (1/60 - 0) * 0.1: 1 / that, rounded up, is 600.
  EXPECT_FLOAT_EQ(c.fps->deltaTime, 1.0f / 600);
  EXPECT_EQ(c.text->text, "600 fps");
  c.t.frames(300);
  EXPECT_NEAR(shownFps(*c.text), 60.5, 0.5);
  c.t.backend.setFrameSeconds(1.0 / 30);
  c.t.frames(300);
  EXPECT_NEAR(shownFps(*c.text), 30.5, 0.5);
  // Half speed: game time runs at half the frame rate's pace.
  c.t.world->time().setTimeScale(0.5f);
  c.t.frames(300);
  EXPECT_NEAR(shownFps(*c.text), 60.5, 0.5);
}

TEST(ShowFps, ALongPauseKeepsTheLastWholeNumberAndTheCountComesBackAfter) {
  Counter c;
  c.t.frames(120);
  c.t.world->time().setTimeScale(0);
  // Every frame of a pause shrinks the smoothed length by a tenth: after a few seconds its
  // inverse no longer fits an int, and the text stays at the last value that did.
  std::string last;
  int frozenFrames = 0;
  for (int i = 0; i < 60 * 20; ++i) {
    const std::string before = c.text->text;
    c.t.frames(1);
    if (!ShowFps::FramesPorSegundo(c.fps->deltaTime)) {
      EXPECT_EQ(c.text->text, before) << "frame " << i << " of the pause";
      ++frozenFrames;
    }
    last = c.text->text;
  }
  EXPECT_GT(frozenFrames, 60 * 15);
  const long long shown = std::stoll(last);
  EXPECT_GT(shown, 1000000);
  EXPECT_LE(shown, INT_MAX);
  c.t.world->time().setTimeScale(1);
  c.t.frames(600);
  EXPECT_NEAR(shownFps(*c.text), 60.5, 0.5);
}

TEST(ShowFps, WholeNumbersOfTheCounter) {
  struct Row {
    float deltaTime;
    int fps;  // -1: none
  };
  const Row rows[] = {{1.0f / 60, 60}, {0.0166f, 61}, {0.5f, 2},   {2.0f, 1},
                      {0, -1},         {1e-12f, -1},  {-0.01f, -1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.deltaTime);
    const auto got = ShowFps::FramesPorSegundo(r.deltaTime);
    EXPECT_EQ(got.value_or(-1), r.fps);
  }
}

TEST(ShowFps, TheFrameCounterKeyShowsAndHidesIt) {
  Counter c;
  c.text->color.a = 0;
  c.t.backend.pressFrameCounterKey();
  c.t.frames(1);
  EXPECT_EQ(c.text->color.a, 1);
  c.t.frames(3);
  EXPECT_EQ(c.text->color.a, 1) << "one press, one toggle";
  c.t.backend.pressFrameCounterKey();
  c.t.frames(1);
  EXPECT_EQ(c.text->color.a, 0);
}

TEST(ShowFps, VisibleInvisibleTogglesOnlyAFullOrAZeroAlpha) {
  Counter c;
  const struct { float before, after; } rows[] = {{1, 0}, {0, 1}, {0.5f, 0.5f}};
  for (const auto& r : rows) {
    c.text->color = eng::Color{0.2f, 0.4f, 0.6f, r.before};
    c.fps->VisibleInvisible();
    EXPECT_EQ(c.text->color, (eng::Color{0.2f, 0.4f, 0.6f, r.after}));
  }
}

}  // namespace
