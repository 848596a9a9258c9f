// The browser page's options come from its address: whatever a link holds must give either the
// options or an error naming the bad one, and never a path outside content/replays/.

#include "engine/platform/page_options.hpp"

#include <gtest/gtest.h>

namespace {

// The third argument collects the keys the parser does not know. Only the key goes in, so
// "utm_source=x" is listed as "utm_source", and the options still come back.
TEST(PageOptions, ReadsTheKnownKeysAndIgnoresOthers) {
  std::string error;
  std::vector<std::string> ignored;
  const auto o = eng::parsePageOptions(
      {"scene=Level1.1", "replay=world1.replay", "steps=8", "lang=es", "bench=Level1.3", "utm_source=x"},
      error, &ignored);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->scene, "Level1.1");
  EXPECT_EQ(o->replay, "world1.replay");
  EXPECT_EQ(o->steps, 8);
  EXPECT_EQ(o->language, "es");
  EXPECT_EQ(o->bench, "Level1.3");
  EXPECT_EQ(ignored, std::vector<std::string>{"utm_source"});
  // An empty list is valid and gives the defaults. The ignored list is left out here, as it is
  // optional.
  const auto none = eng::parsePageOptions({}, error);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->steps, 1);
  EXPECT_TRUE(none->replay.empty());
}

TEST(PageOptions, ABadValueIsAnErrorThatNamesIt) {
  using E = eng::PageOptionExpected;
  const struct {
    const char* arg;
    const char* named;
    E expected;
  } rows[] = {
      {"replay=../save.dat", "replay=\"../save.dat\"", E::ReplayFile},
      {"replay=/etc/passwd", "replay=\"/etc/passwd\"", E::ReplayFile},
      {"replay=.hidden", "replay=\".hidden\"", E::ReplayFile},
      {"replay=", "replay=\"\"", E::ReplayFile},
      {"replay", "replay=\"\"", E::ReplayFile},
      {"steps=0", "steps=\"0\"", E::Steps},
      {"steps=17", "steps=\"17\"", E::Steps},
      {"steps=2x", "steps=\"2x\"", E::Steps},
      {"steps=-3", "steps=\"-3\"", E::Steps},
      {"lang=fr", "lang=\"fr\"", E::Language},
      {"bench=../scenes/Level1.1", "bench=\"../scenes/Level1.1\"", E::SceneName},
      {"scene=a/b", "scene=\"a/b\"", E::SceneName},
  };
  for (const auto& row : rows) {
    std::string error;
    eng::PageOptionProblem problem;
    EXPECT_FALSE(eng::parsePageOptions({"lang=es", row.arg}, error, nullptr, &problem)) << row.arg;
    EXPECT_NE(error.find(row.named), std::string::npos) << row.arg << ": " << error;
    // The parts the page words its message from, in the player's language.
    EXPECT_EQ(problem.key + "=\"" + problem.value + "\"", row.named) << row.arg;
    EXPECT_EQ(problem.expected, row.expected) << row.arg;
  }
}

}  // namespace
