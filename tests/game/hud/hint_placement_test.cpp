// The hints as a player sees them: pinned to the field, a hint keeps its place on the field
// whatever the screen's shape, and every hint's text, in English and in Spanish, is drawn inside
// its Rect, the box the scene checker keeps clear of stars, switches, hazards and the wisp's start.

#include "support/contract_expect.hpp"

#include "engine/core/registry.hpp"
#include "engine/platform/sdl/sdl_offscreen_frame.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect.hpp"
#include "game/hud/AnclaCampo.hpp"
#include "game/hud/TutorialDash.hpp"
#include "game/hud/TutorialInterruptores.hpp"
#include "game/hud/TutorialInterruptoresColor.hpp"
#include "game/hud/TutorialMoverse.hpp"
#include "game/player/gameplay_fixture.hpp"

#include <algorithm>
#include <filesystem>

namespace {

struct Shape {
  const char* name;
  int width, height;
};
constexpr Shape kShapes[] = {{"3:4", 720, 960}, {"9:16", 540, 960}, {"9:21", 432, 1008}};

std::vector<eng::Object*> hints(const eng::World& world) {
  std::vector<eng::Object*> out;
  for (auto* h : world.findAllByType<TutorialMoverse>()) out.push_back(&h->object());
  for (auto* h : world.findAllByType<TutorialDash>()) out.push_back(&h->object());
  for (auto* h : world.findAllByType<TutorialInterruptores>()) out.push_back(&h->object());
  for (auto* h : world.findAllByType<TutorialInterruptoresColor>()) out.push_back(&h->object());
  return out;
}

// The field box under a hint's Rect on a screen of this size.
eng::ScreenRect fieldBox(const eng::World& world, const eng::Object& hint, const Shape& s) {
  const auto* camera = world.findByType<eng::Camera>();
  const eng::ScreenRect r = hint.getBehaviour<eng::Rect>()->screenRect();
  return {camera->screenToWorld(r.min, s.width, s.height), camera->screenToWorld(r.max, s.width, s.height)};
}

class HintPlacement : public playtest::GameplayTest {
 protected:
  // The scenes of the game's content that hold a hint.
  std::vector<std::string> scenesWithHints() {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(std::string(PROJECT_CONTENT_DIR) + "/scenes")) {
      const std::string name = e.path().stem().string();
      EXPECT_TRUE(world().loadSceneNow(name));
      if (!hints(world()).empty()) out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(HintPlacement, APinnedHintKeepsItsPlaceOnTheFieldAtEveryShape) {
  ASSERT_TRUE(world().loadSceneNow("Level1.1"));
  eng::Object* hint = world().findByName("Tutorial");
  ASSERT_TRUE(hint && hint->getBehaviour<AnclaCampo>());
  eng::ScreenRect first{};
  float firstWidth = 0;
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.name);
    // The window changes shape under a running level: the hint follows from the next frame on.
    backend.setScreenSize(s.width, s.height);
    frames(2);
    const eng::ScreenRect box = fieldBox(world(), *hint, s);
    const float width = hint->getBehaviour<eng::Rect>()->screenRect().size().x;
    if (&s == &kShapes[0]) {
      first = box;
      firstWidth = width;
      continue;
    }
    EXPECT_NEAR(box.min.x, first.min.x, 0.02f);
    EXPECT_NEAR(box.min.y, first.min.y, 0.02f);
    EXPECT_NEAR(box.max.x, first.max.x, 0.02f);
    EXPECT_NEAR(box.max.y, first.max.y, 0.02f);
    // ... and its size on the screen is the field's, not a fixed part of the screen's width.
    EXPECT_GT(std::abs(width - firstWidth), 2.0f);
  }
}

TEST_F(HintPlacement, EveryHintsTextIsDrawnInsideItsRectInBothLanguagesAtEveryShape) {
  const std::vector<std::string> scenes = scenesWithHints();
  ASSERT_GE(scenes.size(), 4u) << "the four hints of worlds 1 to 3";
  eng::SdlOffscreenFrame offscreen;
  for (const std::string& scene : scenes) {
    for (const int idioma : {0, 1}) {
      for (const Shape& s : kShapes) {
        const std::string what = scene + (idioma ? " in Spanish" : " in English") + " at " + s.name;
        SCOPED_TRACE(what);
        world().preferences().setInt("idioma", idioma);
        backend.setScreenSize(s.width, s.height);
        ASSERT_TRUE(world().loadSceneNow(scene));
        frames(150);  // past the opening's cover
        for (eng::Object* hint : hints(world())) {
          SCOPED_TRACE(hint->path());
          // The frame with the hint and without it: the pixels that differ are the hint's.
          eng::DrawList with, without;
          world().draw(with);
          offscreen.draw(with, s.width, s.height);
          const eng::RgbaImage shown = offscreen.lastFrame();
          hint->setActive(false);
          world().draw(without);
          offscreen.draw(without, s.width, s.height);
          hint->setActive(true);
          const eng::RgbaImage& hidden = offscreen.lastFrame();
          ASSERT_EQ(shown.pixels.size(), hidden.pixels.size());
          const eng::ScreenRect rect = hint->getBehaviour<eng::Rect>()->screenRect();
          int drawn = 0, outside = 0;
          for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
              if (shown.at(x, y) == hidden.at(x, y)) continue;
              ++drawn;
              // A pixel's centre, with a pixel of slack for the edge of a glyph.
              const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
              if (px < rect.min.x - 1 || px > rect.max.x + 1 || py < rect.min.y - 1 || py > rect.max.y + 1)
                ++outside;
            }
          EXPECT_GT(drawn, 200) << "the hint shows";
          EXPECT_EQ(outside, 0) << "of " << drawn << " pixels, inside x " << rect.min.x << ".." << rect.max.x
                                << ", y " << rect.min.y << ".." << rect.max.y;
        }
      }
    }
  }
}

TEST_F(HintPlacement, ThePinsLayoutContractNamesWhatIsBroken) {
  struct Row {
    const char* name;
    bool rect, middle, belowCanvas;
    const char* expected;  // part of the problem; empty: none
  };
  const Row rows[] = {
      {"intact", true, true, true, ""},
      {"without a Rect", false, true, true, "AnclaCampo needs a Rect"},
      {"anchored at the bottom", true, false, true, "anchors both at the middle"},
      {"one level further down", true, true, false, "directly below the one holding the Canvas"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    eng::Object& canvas = world().createObject(std::string("Canvas ") + row.name);
    canvas.addComponent<eng::Canvas>();
    eng::Object* parent = &canvas;
    if (!row.belowCanvas) {
      parent = &world().createObject("Grupo", &canvas);
      parent->addComponent<eng::Rect>();
    }
    eng::Object& hint = world().createObject("Pista", parent);
    if (row.rect) {
      auto& rect = hint.addComponent<eng::Rect>();
      if (!row.middle) rect.anchorMin = rect.anchorMax = {0.5f, 0};
    }
    hint.addComponent<AnclaCampo>();
    eng::ContractReport report;
    report.checkTree(canvas);
    testsupport::expectContractProblem(report, row.expected);
  }
}

}  // namespace
