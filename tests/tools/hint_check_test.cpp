// The scene checker's hint rule over a small broken scene (tests/tools/hints): a hint fixed to the
// screen that comes over a star at every shape and over the wisp's start at the tall ones, one
// pinned on the start, one beside a spinning bar that only covers it as it turns, one past the
// screen's edge at 9:21 only, and one in the clear that nothing may be said of.

#include "hint_check.hpp"

#include "support/scratch.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(HintCheck, NamesEveryHintWhatItCoversAndTheShape) {
  const std::vector<std::string> problems = tools::hintProblems(
      std::string(TESTS_SOURCE_DIR) + "/tools/hints", testsupport::testFolder("data"), "HintsOverPlay");
  struct Row {
    const char* hint;
    const char* what;
    std::vector<const char*> shapes;  // where it is said; at the others of 9:16, 3:4, 1:2, 9:21 it is not
  };
  const Row rows[] = {
      {"Pantalla", "covers the star /Estrellas/Estrella1", {"9:16", "3:4", "1:2", "9:21"}},
      {"Pantalla", "covers the wisp's start /Player", {"1:2", "9:21"}},
      {"Salida", "covers the wisp's start /Player", {"9:16", "3:4", "1:2", "9:21"}},
      {"JuntoAlAspa", "covers the hazard /Aspa/Barra", {"9:16", "3:4", "1:2", "9:21"}},
      {"AlBorde", "is not wholly on the screen", {"9:21"}},
  };
  std::size_t expected = 0;
  for (const Row& row : rows) {
    for (const char* shape : {"9:16", "3:4", "1:2", "9:21"}) {
      const bool wanted = std::count(row.shapes.begin(), row.shapes.end(), std::string(shape)) > 0;
      const std::string hint = std::string("hint /CanvasTutorial/") + row.hint + " (";
      const bool said = std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
        return p.starts_with(hint) && p.find(row.what) != std::string::npos &&
               p.ends_with(std::string(" at ") + shape);
      });
      EXPECT_EQ(said, wanted) << row.hint << " " << row.what << " at " << shape;
    }
    expected += row.shapes.size();
  }
  EXPECT_EQ(problems.size(), expected) << "the hint in the clear, Despejada, must not be named";
  for (const std::string& p : problems) EXPECT_EQ(p.find("Despejada"), std::string::npos) << p;
}

}  // namespace
