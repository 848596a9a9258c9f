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
  const Row rows[] = {{960, 540, true}, {555, 0, true},     {554.9f, 540, false}, {1364.9f, 1079.9f, true},
                      {1365, 540, false}, {960, -0.1f, false}, {960, 1080, false},  {10, 10, false}};
  for (const Row& r : rows) EXPECT_EQ(a.contains({r.x, r.y}), r.inside) << r.x << ", " << r.y;
}

}  // namespace
