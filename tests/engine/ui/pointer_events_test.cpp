/*
 * Covers handler names in PointerEvents that match no method, both before and during play. The
 * scene check must report the object, the field and, for a redirected call, the target that lacks
 * the method. At run time the same mistake must cost one logged error and leave the press and
 * release cycle intact.
 */
#include "engine/ui/pointer_events.hpp"

#include "tests/engine/ui/ui_world.hpp"

#include "engine/content/scene_file.hpp"
#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> contractProblems(uitest::UiWorld& w, const std::string& scene) {
  eng::SceneFile file(w.world);
  std::string error;
  const auto built = file.buildScene(scene, error);
  // Not an ASSERT, because gtest's fatal assertions need a function returning void.
  EXPECT_EQ(error, "");
  eng::ContractReport report;
  for (const eng::Object* root : built.roots) report.checkTree(*root);
  return report.problems();
}

TEST(PointerEventsBinding, SceneCheckNamesAMethodThatNothingOffers) {
  uitest::UiWorld w;
  EXPECT_TRUE(contractProblems(w, "UiButtons").empty());
  const auto problems = contractProblems(w, "UiBadBinding");
  // Stops the test here on a wrong count, since the next check indexes the list.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(
      problems[0],
      "/Ui/Typo: component PointerEvents, field \"onPointerDown\": no behaviour on this object has a method "
      "\"Dwon\" without parameters (methods here: Down, Up, Click, Hide, StartSystem)");
}

TEST(PointerEventsBinding, AMethodMissingOnTheTargetNamesTheTarget) {
  uitest::UiWorld w;
  const auto problems = contractProblems(w, "UiTarget");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find(
                "/Ui/Broken: component PointerEvents, field \"onPointerUp\": no behaviour on /Receiver "
                "has a method \"Nothing\""),
            std::string::npos)
      << problems[0];
}

TEST(PointerEventsBinding, RunningWithABadNameLogsAndGoesOn) {
  uitest::UiWorld w;
  w.load("UiBadBinding");
  // Announced before the press, because the press is what looks up the misspelt name.
  w.log.expectError("no behaviour on this object has a method");
  w.press({540, 960});
  w.release({540, 960});
  ASSERT_EQ(w.log.errors().size(), 1u);
  EXPECT_NE(w.log.errors()[0].find(
                "/Ui/Typo, component PointerEvents: no behaviour on this object has a method \"Dwon\""),
            std::string::npos)
      << w.log.errors()[0];
  EXPECT_EQ(w.ui().pressedObject(), nullptr);  // the release still went out
}

}  // namespace
