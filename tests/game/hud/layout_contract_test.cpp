// The scene checker's view of the HUD and level complete layouts: what the code reaches by child
// index and name must be there, and a broken layout is reported where it is.

#include "engine/content/scene_file.hpp"
#include "engine/core/registry.hpp"
#include "game/flow/flow_fixture.hpp"

#include <gtest/gtest.h>

namespace {

// Builds a prefab from the game's content, lets a test change the built objects, then runs the
// contract of the components that have one and gathers the problems as text. One test makes no
// change and wants an empty list; the other damages a freshly built prefab per row and looks for
// the expected words in the list. Neither steps a frame, so the problems come from the authored
// state plus the change.
class LayoutContractTest : public flowtest::FlowTest {
 protected:
  LayoutContractTest() : FlowTest(PROJECT_CONTENT_DIR) {}

  // Every contract problem of a prefab after `breakIt` has changed its built objects.
  std::vector<std::string> problems(const char* prefab, const std::function<void(eng::Object&)>& breakIt) {
    eng::SceneFile file(world());
    std::string error;
    auto built = file.buildPrefab(prefab, error);
    EXPECT_TRUE(error.empty()) << error;
    if (!built.root) return {"no prefab"};
    breakIt(*built.root);
    eng::ContractReport report;
    // Goes through the flat list of built objects, not the tree under the root, so an object that
    // `breakIt` has cut off from its parent is still checked.
    for (const auto& o : built.objects)
      for (const auto& c : o->components())
        if (c->type().contract) c->type().contract(*c, report);
    return report.problems();
  }
  // One problem containing the part is enough: a single break may upset several contracts, and the
  // others do not fail the row.
  static bool mentions(const std::vector<std::string>& all, const std::string& part) {
    for (const auto& p : all)
      if (p.find(part) != std::string::npos) return true;
    return false;
  }
};

TEST_F(LayoutContractTest, TheAuthoredPrefabsHoldTheirLayouts) {
  for (const char* prefab :
       {"CanvasHud", "CanvasLevelComplete", "CanvasRate", "GameControl", "AudioEscenario"})
    EXPECT_EQ(problems(prefab, [](eng::Object&) {}), std::vector<std::string>{}) << prefab;
}

TEST_F(LayoutContractTest, BrokenLayoutsAreReported) {
  struct Case {
    const char* prefab;
    const char* what;
    std::function<void(eng::Object&)> breakIt;
    const char* expected;
  };
  const Case cases[] = {
      {"CanvasHud", "level label moved", [](eng::Object& hud) { hud.child(1)->setParent(hud.child(0)); },
       "level label"},
      {"CanvasLevelComplete", "star panel not child 1",
       [](eng::Object& s) { s.child(1)->setParent(s.child(0)); }, "child 1 of \"CanvasLevelComplete\""},
      {"CanvasLevelComplete", "next button renamed", [](eng::Object& s) { s.child(5)->setName("Siguiente"); },
       "\"BotonSiguiente\""},
      {"CanvasLevelComplete", "button picture catches touches",
       [](eng::Object& s) {
         // The field is found by name through the component's type, whatever component holds it.
         // If none had it, nothing would change and the row would fail for want of a report.
         for (const auto& c : s.child(5)->child(0)->components())
           if (const eng::FieldInfo* f = c->type().field("raycastTarget")) f->write(*c, true);
       },
       "must not catch the pointer"},
      {"CanvasHud", "pause panel not beside the pause button",
       [](eng::Object& hud) { hud.find("Pausa/PanelPausa")->setParent(&hud); },
       "the pause panel must be child 1"},
      {"CanvasHud", "pause panel shown from the start",
       [](eng::Object& hud) { hud.find("Pausa/PanelPausa")->setActive(true); },
       "must be inactive while the game runs"},
      {"CanvasHud", "resume control renamed",
       [](eng::Object& hud) { hud.find("Pausa/PanelPausa/BotonPausaResume")->setName("Resume"); },
       "needs \"BotonPausaResume\""},
      {"CanvasRate", "prompt shown from the start", [](eng::Object& r) { r.child(0)->setActive(true); },
       "must be inactive until it opens"},
      {"CanvasRate", "second OK button renamed", [](eng::Object& r) { r.child(1)->child(6)->setName("Ok"); },
       "child 6 of the rate panel must be \"BotonContinuar\""},
      {"CanvasRate", "thanks shown before rating",
       [](eng::Object& r) { r.child(1)->child(4)->setActive(true); }, "must be authored inactive"},
      {"GameControl", "closing without its shape",
       [](eng::Object& g) { g.find("CanvasTransiciones/TransicionFinal/Forma")->setParent(nullptr); },
       "transitionFinal needs 2 children"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // `problems` builds the prefab anew for the row, so the damage of one row never adds to that
    // of the next.
    const auto found = problems(c.prefab, c.breakIt);
    EXPECT_TRUE(mentions(found, c.expected)) << testing::PrintToString(found);
  }
}

}  // namespace
