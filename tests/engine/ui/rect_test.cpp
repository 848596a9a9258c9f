/*
 * Places rectangles under a canvas and compares the resulting window pixels with values worked out
 * by hand. A rectangle's anchors pick a part of the parent, its size is added to that span, and
 * its pivot is the point that anchoredPosition moves and that scale and rotation turn about. The
 * canvas then converts units to pixels from the window height. A rectangle without a canvas above
 * it has no layout.
 */
#include "engine/ui/rect.hpp"

#include "tests/engine/ui/ui_world.hpp"

#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"

#include <gtest/gtest.h>

namespace {

using eng::Vec2;

struct LayoutCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, size;
  Vec2 expectedMin, expectedMax;  // window pixels, inside a 600 x 400 parent at (100, 200)
};

// The parent spans x 100..700 and y 200..600 on a 1080 x 1920 window (one pixel per unit).
TEST(RectLayout, PlacesTheRectangleByAnchorsPivotAndSize) {
  // Width is the anchored share of the parent plus size.x: stretched with margins gives 600 - 40 =
  // 560, centred on x 400, hence 120 to 680. In the top right case the pivot lands at (700 - 10,
  // 600 - 10) = (690, 590), and the 100 x 50 box extends left and down from there.
  const LayoutCase cases[] = {
      {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {350, 375}, {450, 425}},
      {"moved", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {30, -20}, {100, 50}, {380, 355}, {480, 405}},
      {"bottom left corner", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 50}, {110, 210}, {210, 260}},
      {"top right, pivot top right", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {590, 540}, {690, 590}},
      {"stretched", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {100, 200}, {700, 600}},
      {"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -20}, {120, 210}, {680, 590}},
      {"stretched across, fixed height at the top",
       {0, 1},
       {1, 1},
       {.5f, 1},
       {0, 0},
       {0, 80},
       {100, 520},
       {700, 600}},
      {"pivot at a corner moves nothing when centred",
       {.5f, .5f},
       {.5f, .5f},
       {0, 0},
       {0, 0},
       {100, 50},
       {400, 400},
       {500, 450}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    uitest::UiWorld w;
    auto& canvas = w.world.createObject("Canvas");
    canvas.addComponent<eng::Canvas>();
    auto& parent = w.world.createObject("Parent", &canvas);
    auto& pr = parent.addComponent<eng::Rect>();
    // With anchors and pivot at zero, anchoredPosition is the lower left corner itself, which puts
    // the parent at (100, 200).
    pr.anchorMin = pr.anchorMax = pr.pivot = {0, 0};
    pr.anchoredPosition = {100, 200};
    pr.size = {600, 400};
    // An object without a Rect in between passes its parent's rectangle through.
    auto& group = w.world.createObject("Group", &parent);
    auto& child = w.world.createObject("Child", &group);
    auto& r = child.addComponent<eng::Rect>();
    r.anchorMin = c.anchorMin;
    r.anchorMax = c.anchorMax;
    r.pivot = c.pivot;
    r.anchoredPosition = c.anchoredPosition;
    r.size = c.size;
    const eng::ScreenRect got = r.screenRect();
    EXPECT_FLOAT_EQ(got.min.x, c.expectedMin.x);
    EXPECT_FLOAT_EQ(got.min.y, c.expectedMin.y);
    EXPECT_FLOAT_EQ(got.max.x, c.expectedMax.x);
    EXPECT_FLOAT_EQ(got.max.y, c.expectedMax.y);
  }
}

TEST(RectLayout, ScaleAndRotationTurnAboutThePivot) {
  uitest::UiWorld w;
  auto& canvas = w.world.createObject("Canvas");
  canvas.addComponent<eng::Canvas>();
  auto& o = w.world.createObject("Box", &canvas);
  auto& r = o.addComponent<eng::Rect>();
  r.anchorMin = r.anchorMax = {0, 0};
  r.pivot = {0, 0};
  r.anchoredPosition = {100, 100};
  r.size = {200, 100};
  // About the pivot at (100, 100) the width halves to 100 and the height doubles to 200, so the
  // box ends at (200, 300). The z scale has no effect on the rectangle.
  o.setLocalScale({0.5f, 2, 7});
  auto s = r.screenRect();
  EXPECT_FLOAT_EQ(s.min.x, 100);
  EXPECT_FLOAT_EQ(s.max.x, 200);
  EXPECT_FLOAT_EQ(s.max.y, 300);
  o.setLocalScale({1, 1, 1});
  // A quarter turn anticlockwise: the 200-unit width now runs up from y 100 to 300, and the
  // 100-unit height runs left from x 100 to 0.
  o.setLocalRotation(90);
  s = r.screenRect();
  EXPECT_NEAR(s.min.x, 0, 1e-3);
  EXPECT_NEAR(s.max.x, 100, 1e-3);
  EXPECT_NEAR(s.max.y, 300, 1e-3);
  eng::RectLayout l;
  ASSERT_TRUE(r.layout(l));
  // The layout follows the rotation: (50, 250) is inside only after the turn, while (150, 150) was
  // inside only before it.
  EXPECT_TRUE(l.contains({50, 250}));
  EXPECT_FALSE(l.contains({150, 150}));
}

TEST(RectLayout, CanvasMatchesTheWindowHeight) {
  struct Case {
    int width, height;
    float scale, widthInUnits;
    float left = 0;  // a landscape window: the canvas covers the game's 3:4 area between bars
  };
  // The scale is height / 1920, so 768 x 1024 gives 0.5333 and 768 / 0.5333 = 1440 units across.
  // In the landscape window the 3:4 area is 1080 * 3 / 4 = 810 px wide, which leaves (1920 - 810)
  // / 2 = 555 px on either side.
  const Case cases[] = {{1080, 1920, 1, 1080},
                        {540, 960, .5f, 1080},
                        {768, 1024, .5333333f, 1440},
                        {500, 1000, .5208333f, 960},
                        {1920, 1080, .5625f, 1440, 555}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    uitest::UiWorld w(c.width, c.height);
    auto& canvas = w.world.createObject("Canvas").addComponent<eng::Canvas>();
    EXPECT_NEAR(canvas.scale(), c.scale, 1e-5);
    EXPECT_NEAR(canvas.layout().max.x, c.widthInUnits, 1e-2);
    EXPECT_FLOAT_EQ(canvas.layout().max.y, 1920);
    // A full-screen rectangle covers the window exactly.
    auto& full = w.world.createObject("Full", &canvas.object()).addComponent<eng::Rect>();
    full.anchorMin = {0, 0};
    full.anchorMax = {1, 1};
    full.size = {0, 0};
    EXPECT_NEAR(full.screenRect().min.x, c.left, 1e-2);
    EXPECT_NEAR(full.screenRect().max.x, c.width - c.left, 1e-2);
    EXPECT_NEAR(full.screenRect().max.y, c.height, 1e-2);
  }
}

TEST(RectLayout, NotUnderACanvasHasNoLayout) {
  uitest::UiWorld w;
  auto& r = w.world.createObject("Loose").addComponent<eng::Rect>();
  eng::RectLayout l;
  EXPECT_FALSE(r.layout(l));
  // screenRect has no way to report failure, so a missing layout shows as a rectangle of zero
  // size.
  EXPECT_EQ(r.screenRect().size(), (Vec2{0, 0}));
}

}  // namespace
