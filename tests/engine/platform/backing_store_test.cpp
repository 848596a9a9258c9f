// The browser canvas's backing store: enough pixels for the game's area to be as high as its UI's
// reference picture, never more than the screen has, never fewer than one per CSS pixel (unless the
// screen has fewer), and an unusable size or ratio never gives a canvas of no pixels.

#include "engine/platform/backing_store.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kPicture = 1920;

// The canvas size SDL makes of a scale: CSS pixels times the scale, rounded down.
int canvasPixels(double css, double scale) { return static_cast<int>(css * static_cast<float>(scale)); }

TEST(BackingStore, ADenseScreenGetsThePicturesHeightAndNoMore) {
  const struct {
    double w, h, ratio;
    int canvasW, canvasH;  // what the canvas gets
  } rows[] = {
      {390, 844, 3, 887, 1920},     // a 9:19.5 phone at 3x: the area is the whole canvas
      {412, 915, 3.5, 864, 1920},   // denser still: the same picture
      {360, 800, 2, 720, 1600},     // the screen has fewer pixels than the picture: all of them
      {390, 844, 1, 390, 844},      // a 1x screen: never fewer than one per CSS pixel
      {360, 1000, 3, 823, 2286},    // taller than 9:21: the area is 840 high, the canvas 1000
      {844, 390, 3, 2532, 1170},    // landscape: the area is 390 high, so the screen's every pixel
      {1920, 1080, 1, 1920, 1080},  // a desktop window: one per CSS pixel
      {1920, 1080, 2, 3414, 1920},  // a dense desktop screen: the area 1920 high
      {2560, 2400, 1, 2560, 2400},  // taller than the picture at 1x: never below one per CSS pixel
      {390, 844, 0.5, 195, 422},    // a screen with fewer pixels than CSS pixels: its own
  };
  for (const auto& r : rows) {
    const double s = eng::backingScale(r.w, r.h, r.ratio, kPicture);
    EXPECT_EQ(canvasPixels(r.w, s), r.canvasW) << r.w << " x " << r.h << " at " << r.ratio;
    EXPECT_EQ(canvasPixels(r.h, s), r.canvasH) << r.w << " x " << r.h << " at " << r.ratio;
  }
}

TEST(BackingStore, UnusableInputFallsBackToTheScreensRatio) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(eng::backingScale(0, 0, 3, kPicture), 3);  // a canvas not laid out yet
  EXPECT_EQ(eng::backingScale(-5, 844, 3, kPicture), 3);
  EXPECT_EQ(eng::backingScale(390, nan, 2, kPicture), 2);
  EXPECT_EQ(eng::backingScale(390, 844, 2, 0), 2);
  EXPECT_EQ(eng::backingScale(390, 844, 0, kPicture), 1);
  EXPECT_EQ(eng::backingScale(390, 844, nan, kPicture), 1);
  EXPECT_EQ(eng::backingScale(390, 844, inf, kPicture), 1);
  EXPECT_EQ(eng::backingScale(inf, inf, 3, kPicture), 3);
}

}  // namespace
