#include "engine/ui/ui_system.hpp"

#include "tests/engine/ui/ui_world.hpp"

#include "engine/core/behaviour.hpp"
#include "engine/core/registry.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/ui/pointer_events.hpp"
#include "engine/ui/text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A system that only counts its frames, created on first use by a press handler.
class UiCountingSystem : public eng::System {
 public:
  using System::System;
  void frameStart() override { ++frames; }
  int frames = 0;
};

// A system called after the UI at every point of the frame.
class UiLateSystem : public UiCountingSystem {
 public:
  using UiCountingSystem::UiCountingSystem;
  int order() const override { return eng::UiSystem::kOrder + 1; }
};

// Records which of its methods the UI called, on which object.
class UiProbe : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<UiProbe>& t) {
    t.method("Down", &UiProbe::Down)
        .method("Up", &UiProbe::Up)
        .method("Click", &UiProbe::Click)
        .method("Hide", &UiProbe::Hide)
        .method("StartSystem", &UiProbe::StartSystem);
  }
  static std::vector<std::string>& calls() {
    static std::vector<std::string> log;
    return log;
  }
  void Down() { calls().push_back(object().name() + ".Down"); }
  void Up() { calls().push_back(object().name() + ".Up"); }
  void Click() { calls().push_back(object().name() + ".Click"); }
  void StartSystem() { world().system<UiCountingSystem>(); }
  void Hide() {
    calls().push_back(object().name() + ".Hide");
    object().setActive(false);
  }
};
ENGINE_REGISTER_TYPE(UiProbe);

namespace {

using eng::Vec2;

std::string describe(const std::vector<eng::UiHit>& hits) {
  std::string s;
  for (const auto& h : hits) s += (s.empty() ? "" : " ") + h.object->name() + (h.raycastTarget ? "" : "(-)");
  return s;
}

std::string join(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& e : v) s += (s.empty() ? "" : " ") + e;
  return s;
}

// Names front-most first; "(-)" marks an element that is not a raycast target.
struct HitCase {
  int width, height;
  Vec2 at;
  const char* expected;
};

TEST(UiHitTest, ListsEveryElementUnderThePointFrontMostFirst) {
  const HitCase cases[] = {
      // Nested: the child in front of its parent; the inactive sibling and the canvas that is
      // switched off never show; the canvas with the lower sort order is behind.
      {1080, 1920, {540, 960}, "Icon Panel Background Floor"},
      // A text that is not a raycast target is still listed.
      {1080, 1920, {540, 1160}, "Label(-) Panel Background Floor"},
      // A later sibling overlapping an earlier one is in front of it and of its children.
      {1080, 1920, {800, 960}, "Overlap Panel Background Floor"},
      // An element whose image is switched off is listed but catches nothing.
      {1080, 1920, {340, 760}, "Ghost(-) Panel Background Floor"},
      // A canvas with a higher sort order is in front, although it comes first in the file.
      {1080, 1920, {540, 1660}, "Toast Background Floor"},
      // A canvas inside another is part of it: its sort order counts for nothing, and switching it
      // off hides what is below it.
      {1080, 1920, {690, 1660}, "Toast InnerBox Background Floor"},
      // A rectangle scaled to nothing covers nothing.
      {1080, 1920, {540, 260}, "Background Floor"},
      // Edges belong to the rectangle.
      {1080, 1920, {240, 960}, "Panel Background Floor"},
      {1080, 1920, {239, 960}, "Background Floor"},
      {1080, 1920, {-10, 960}, ""},
      // The canvas follows the window: half the size, half the coordinates.
      {540, 960, {270, 480}, "Icon Panel Background Floor"},
      {540, 960, {400, 480}, "Overlap Panel Background Floor"},
      // Landscape: the canvas covers the game's 3:4 area between the bars (x 555 to 1365), the
      // height sets the scale, centred elements stay centred; nothing is on the bars.
      {1920, 1080, {960, 540}, "Icon Panel Background Floor"},
      {1920, 1080, {960 + 300 * 0.5625f, 540}, "Overlap Panel Background Floor"},
      {1920, 1080, {600, 540}, "Background Floor"},
      {1920, 1080, {100, 540}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at (" << c.at.x << ", " << c.at.y
                                    << ")");
    uitest::UiWorld w(c.width, c.height);
    w.load("UiHitTest");
    EXPECT_EQ(describe(w.ui().hitTest(c.at)), c.expected);
  }
}

TEST(UiHitTest, FollowsChangesMadeAfterLoading) {
  uitest::UiWorld w;
  w.load("UiHitTest");
  auto& ui = w.ui();
  w.object("Icon").setActive(false);
  EXPECT_EQ(describe(ui.hitTest({540, 960})), "Panel Background Floor");
  w.object("Panel").setLocalScale({0.5f, 0.5f, 1});  // now 300 wide about its centre
  EXPECT_EQ(describe(ui.hitTest({700, 960})), "Background Floor");
  EXPECT_EQ(describe(ui.hitTest({680, 960})), "Panel Background Floor");
  w.object("Front").setActive(false);
  EXPECT_EQ(describe(ui.hitTest({540, 1660})), "Background Floor");
  EXPECT_EQ(describe(ui.raycastAll({540, 1160})), "Background Floor");
}

// Pointer steps: 'd' presses at the point, 'm' moves there held down, 'u' releases there.
struct Step {
  char what;
  Vec2 at;
};

struct RouteCase {
  const char* name;
  std::vector<Step> steps;
  const char* expected;
};

constexpr Vec2 kA{540, 1360}, kALabel{400, 1360}, kAIcon{690, 1360}, kB{540, 960}, kBlocker{690, 960},
    kUpOnly{540, 560}, kCloser{540, 260}, kEmpty{100, 1800};

TEST(UiPointerRouting, PressAndReleaseGoToThePressedElement) {
  const RouteCase cases[] = {
      {"tap", {{'d', kA}, {'u', kA}}, "ButtonA.Down ButtonA.Up ButtonA.Click"},
      {"hold over several frames",
       {{'d', kA}, {'m', kA}, {'m', kA}, {'u', kA}},
       "ButtonA.Down ButtonA.Up ButtonA.Click"},
      {"slide off to nothing", {{'d', kA}, {'m', kEmpty}, {'u', kEmpty}}, "ButtonA.Down ButtonA.Up"},
      {"slide onto another button", {{'d', kA}, {'m', kB}, {'u', kB}}, "ButtonA.Down ButtonA.Up"},
      {"slide off and back",
       {{'d', kA}, {'m', kEmpty}, {'m', kA}, {'u', kA}},
       "ButtonA.Down ButtonA.Up ButtonA.Click"},
      {"press on nothing, slide onto a button", {{'d', kEmpty}, {'m', kA}, {'u', kA}}, ""},
      {"label that catches nothing",
       {{'d', kALabel}, {'u', kALabel}},
       "ButtonA.Down ButtonA.Up ButtonA.Click"},
      {"icon child goes to its button",
       {{'d', kAIcon}, {'u', kAIcon}},
       "ButtonA.Down ButtonA.Up ButtonA.Click"},
      {"icon to label is the same button",
       {{'d', kAIcon}, {'u', kALabel}},
       "ButtonA.Down ButtonA.Up ButtonA.Click"},
      {"blocker in front swallows the press", {{'d', kBlocker}, {'u', kBlocker}}, ""},
      {"release on a blocker is no click", {{'d', kB}, {'u', kBlocker}}, "ButtonB.Down ButtonB.Up"},
      {"release-only binding", {{'d', kUpOnly}, {'u', kUpOnly}}, "UpOnly.Up"},
      {"switched off by its press", {{'d', kCloser}, {'u', kCloser}}, "Closer.Hide"},
      {"two taps",
       {{'d', kA}, {'u', kA}, {'d', kB}, {'u', kB}},
       "ButtonA.Down ButtonA.Up ButtonA.Click ButtonB.Down ButtonB.Up ButtonB.Click"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    uitest::UiWorld w;
    w.load("UiButtons");
    w.release(kEmpty);
    UiProbe::calls().clear();
    for (const Step& s : c.steps) w.step(s.what != 'u', s.at);
    EXPECT_EQ(join(UiProbe::calls()), c.expected);
    EXPECT_EQ(w.ui().pressedObject(), nullptr);
  }
}

TEST(UiPointerRouting, ReleaseIsLostWhenThePressedElementGoesAway) {
  uitest::UiWorld w;
  w.load("UiButtons");
  UiProbe::calls().clear();
  w.press(kA);
  ASSERT_EQ(w.ui().pressedObject(), &w.object("ButtonA"));
  w.world.destroy(w.object("ButtonA"));
  w.dragTo(kA);  // the destruction happens at the end of this frame
  w.release(kA);
  EXPECT_EQ(join(UiProbe::calls()), "ButtonA.Down");

  // A press held across a scene load is forgotten with the old scene.
  UiProbe::calls().clear();
  w.press(kB);
  w.load("UiButtons");
  w.release(kB);
  EXPECT_EQ(join(UiProbe::calls()), "ButtonB.Down");
}

TEST(UiPointerRouting, ATargetTakesTheCallsOfTheElement) {
  uitest::UiWorld w;
  w.load("UiTarget");
  UiProbe::calls().clear();
  w.press({540, 960});
  w.release({540, 960});
  EXPECT_EQ(join(UiProbe::calls()), "Receiver.Down Receiver.Click");
}

TEST(UiPointerRouting, AHandlerMayStartAnEngineSystem) {
  uitest::UiWorld w;
  w.load("UiButtons");
  w.object("ButtonA").getBehaviour<eng::PointerEvents>()->onPointerDown = "StartSystem";
  auto& late = w.world.system<UiLateSystem>();
  w.press(kA);  // the handler runs while the systems' frame-start hooks are being called
  w.release(kA);
  auto* added = w.world.findSystem<UiCountingSystem>();
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->frames, 1);  // from the frame after the one that created it
  EXPECT_EQ(late.frames, 2);    // the systems after the UI still ran in the frame of the press
}

// What the UI appended to the frame's draw list, one line per item.
std::vector<std::string> drawn(uitest::UiWorld& w) {
  eng::DrawList list;
  w.world.draw(list);
  std::vector<std::string> out;
  for (const auto& item : list.items()) {
    char line[160];
    if (const auto* s = std::get_if<eng::DrawShape>(&item)) {
      const Vec2 c = s->toPixels.apply({0, 0});
      const Vec2 corner = s->toPixels.apply(s->shape.size * 0.5f);
      std::snprintf(line, sizeof line, "shape %d at %.0f,%.0f to %.0f,%.0f", static_cast<int>(s->shape.kind),
                    c.x, c.y, corner.x, corner.y);
    } else {
      const auto& t = std::get<eng::DrawText>(item);
      std::snprintf(line, sizeof line, "text \"%s\" %.0fpx in %.0f,%.0f-%.0f,%.0f", t.runs.at(0).text.c_str(),
                    t.pixelSize, t.boxMin.x, t.boxMin.y, t.boxMax.x, t.boxMax.y);
    }
    out.emplace_back(line);
  }
  return out;
}

TEST(UiDraw, DrawsInHierarchyOrderAtTheWindowScale) {
  uitest::UiWorld w(540, 960);
  w.load("UiHitTest");
  const std::vector<std::string> expected = {
      "shape 1 at 270,480 to 540,960",           // Back/Floor, sort order -1
      "shape 1 at 270,480 to 540,960",           // Main/Background
      "shape 2 at 270,480 to 420,630",           // Panel, a rounded box
      "text \"Hello\" 24px in 170,555-370,605",  // Panel/Label, 48 reference pixels at half scale
      "shape 3 at 270,480 to 320,530",           // Panel/Icon, a star
      "shape 1 at 420,480 to 470,530",           // Overlap
      "shape 1 at 345,830 to 370,855",           // Main/Inner/InnerBox
      "shape 1 at 270,830 to 370,855",           // Front/Toast, sort order 5
  };
  EXPECT_EQ(drawn(w), expected);
}

TEST(UiDraw, PressedScaleShrinksTheImageAndItsText) {
  uitest::UiWorld w;
  w.load("UiHitTest");
  w.object("Panel").setLocalScale({0.9f, 0.9f, 2});
  const auto lines = drawn(w);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[2], "shape 2 at 540,960 to 810,1230");
  EXPECT_EQ(lines[3], "text \"Hello\" 43px in 360,1095-720,1185");
}

TEST(UiDraw, TransparentAndEmptyElementsAddNothing) {
  uitest::UiWorld w;
  w.load("UiButtons");
  w.object("LabelA").getBehaviour<eng::Text>()->text.clear();
  // Four buttons with an image each and the icon; the transparent blocker and the empty label
  // add nothing.
  EXPECT_EQ(drawn(w).size(), 5u);
}

}  // namespace
