// What the scene loader and the scene checker say about UI components written wrongly.

#include "support/test_world.hpp"

#include "engine/content/scene_file.hpp"
#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Loads a scene holding one element "/Ui/E" with these components (a JSON list) from a scratch
// content folder; returns the loader's error, or else the scene checker's problems.
std::string problemsOf(const std::string& components) {
  // Declared first so that it outlives the world, which reads its content from this folder.
  testsupport::TempFolder scratch;
  const std::string content = scratch.path() + "/content";
  std::filesystem::create_directories(content + "/scenes");
  // The stream is a temporary: it is flushed and closed at the end of this statement, before the
  // loader opens the file.
  std::ofstream(content + "/scenes/Case.json")
      << R"({"format": "starwisp-scene", "version": 1, "objects": [{"name": "Ui", "components": [{"type": "Canvas"}],
            "children": [{"name": "E", "components": )"
      << components << "}]}]}";
  // The world gets the scratch folder as its content root, so the scene name "Case" below finds
  // scenes/Case.json.
  testsupport::TestWorld t(content);
  eng::SceneFile file(*t.world);
  std::string error;
  const auto built = file.buildScene("Case", error);
  // A load error ends the check here, so the contracts run only on a scene that was built without
  // one.
  if (!error.empty()) return error;
  eng::ContractReport report;
  for (const auto& o : built.objects)
    for (const auto& c : o->components())
      if (c->type().contract) c->type().contract(*c, report);
  // The problems are joined without a separator, which is enough for callers that search for a
  // part of a message.
  std::string all;
  for (const auto& p : report.problems()) all += p;
  return all;
}

TEST(UiContent, WrongValuesAreReportedWithObjectComponentAndField) {
  struct Case {
    const char* components;
    const char* expected;  // a part of the message; empty: no problem
  };
  // Most faults lie in one value and can be found while reading the field. The anchors 0.6 and 0.4
  // are each valid fractions and are wrong only when compared, and the onClick name is wrong only
  // because no behaviour on the object offers that method. The two cases without a message guard
  // against reporting valid scenes.
  const Case cases[] = {
      {R"([{"type": "Rect"}, {"type": "Image", "kind": "Star", "points": 7}])", ""},
      {R"([{"type": "Rect"}, {"type": "Image", "kind": "Polygon", "points": 2}])",
       "/Ui/E, component Image, field \"points\": expected 3 to 64 points or sides"},
      {R"([{"type": "Rect"}, {"type": "Image", "kind": "Hexagon"}])",
       "/Ui/E, component Image, field \"kind\""},
      {R"([{"type": "Rect"}, {"type": "Image", "cornerRadius": -4}])",
       "field \"cornerRadius\": expected a radius"},
      {R"([{"type": "Rect"}, {"type": "Image", "kind": "Ring", "innerRatio": 1}])",
       "field \"innerRatio\": expected a ratio between 0 and 1"},
      {R"([{"type": "Rect"}, {"type": "Text", "fontSize": 0}])",
       "component Text, field \"fontSize\": expected a size"},
      {R"([{"type": "Rect"}, {"type": "Text", "hAlign": "Middle"}])", "component Text, field \"hAlign\""},
      {R"([{"type": "Rect", "anchorMin": [0, 2]}])",
       "component Rect, field \"anchorMin\": expected fractions"},
      {R"([{"type": "Rect", "anchorMin": [0, 0], "anchorMax": [0.2, 1]}])", ""},
      {R"([{"type": "Rect", "anchorMin": [0.6, 0], "anchorMax": [0.4, 1]}])",
       "/Ui/E: component Rect: anchorMin must not be right of or above anchorMax"},
      {R"([{"type": "Rect"}, {"type": "PointerEvents", "onClick": "Nothing"}])",
       "field \"onClick\": no behaviour on this object has a method \"Nothing\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.components);
    const std::string problems = problemsOf(c.components);
    // An empty expectation needs its own comparison, because searching for an empty string
    // succeeds in any text and would hide a reported problem.
    if (*c.expected == '\0')
      EXPECT_EQ(problems, "");
    else
      EXPECT_NE(problems.find(c.expected), std::string::npos) << problems;
  }
}

}  // namespace
