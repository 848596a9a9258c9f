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
  // Each row pairs an argument with the text its error must hold: the key, an equals sign and the
  // value in quotes. A bare "replay" has no equals sign, yet is reported just like "replay=".
  const struct {
    const char* arg;
    const char* named;
  } rows[] = {
      {"replay=../save.dat", "replay=\"../save.dat\""},
      {"replay=/etc/passwd", "replay=\"/etc/passwd\""},
      {"replay=.hidden", "replay=\".hidden\""},
      {"replay=", "replay=\"\""},
      {"replay", "replay=\"\""},
      {"steps=0", "steps=\"0\""},
      {"steps=17", "steps=\"17\""},
      {"steps=2x", "steps=\"2x\""},
      {"steps=-3", "steps=\"-3\""},
      {"lang=fr", "lang=\"fr\""},
      {"bench=../scenes/Level1.1", "bench=\"../scenes/Level1.1\""},
      {"scene=a/b", "scene=\"a/b\""},
  };
  for (const auto& row : rows) {
    // A new string for each row, so a message left by an earlier row cannot satisfy the search
    // below.
    std::string error;
    EXPECT_FALSE(eng::parsePageOptions({row.arg}, error)) << row.arg;
    EXPECT_NE(error.find(row.named), std::string::npos) << row.arg << ": " << error;
  }
}

}  // namespace
