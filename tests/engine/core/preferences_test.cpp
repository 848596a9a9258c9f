/*
 * Drives the preference store through real files in a temporary folder: a test prepares a file or
 * lets a store write one, then opens a store on that path, often a second one, so that the values
 * come from disk and not from memory. Bad input has two outcomes: a file that cannot be used as a
 * whole is moved aside, while a single bad value is skipped and its neighbours still load. Errors
 * a test expects are declared to the log capture before the store is opened.
 */
#include "engine/core/preferences.hpp"

#include "support/test_world.hpp"

#include "engine/core/files.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

TEST(Preferences, SurviveARestartAndAbsentKeysReadZero) {
  testsupport::LogCapture log;
  testsupport::TempFolder dir;
  const std::string path = dir.path() + "/preferences.json";
  {
    eng::Preferences p(path);
    EXPECT_EQ(p.getInt("idioma"), 0);
    EXPECT_FALSE(p.hasKey("idioma"));
    p.setInt("idioma", 1);
    p.setInt("musicaActivada", 1);
    // Overwriting with 0 keeps the key: getInt reads 0 for a stored zero and for an absent key
    // alike, so only hasKey tells them apart.
    p.setInt("musicaActivada", 0);
  }
  eng::Preferences again(path);
  EXPECT_EQ(again.getInt("idioma"), 1);
  EXPECT_TRUE(again.hasKey("musicaActivada"));
  EXPECT_EQ(again.getInt("musicaActivada"), 0);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
      << "no temporary is left behind";
}

TEST(Preferences, AnUnreadableFileIsKeptAsideAndDefaultsApply) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // Past the store's cap: refused by its size, whatever it holds.
  std::string manyKeys = R"({"idioma": 1)";
  // The 1000 keys add 10890 bytes, for a file of 10903 in all.
  for (int i = 0; i < 1000; ++i) manyKeys += ", \"k" + std::to_string(i) + "\": 0";
  manyKeys += "}";
  // Some of these are well-formed JSON and must still be refused: an array is not an object of
  // keys, and 1e999 overflows a double.
  for (const std::string& bad : {std::string("{not json"), std::string("[1, 2]"), std::string(""),
                                 std::string(R"({"idioma": 1e999})"), deep, manyKeys}) {
    testsupport::LogCapture log;
    log.expectError("preferences");
    testsupport::TempFolder dir;
    const std::string path = dir.path() + "/preferences.json";
    std::ofstream(path) << bad;
    eng::Preferences p(path);
    EXPECT_EQ(p.getInt("idioma"), 0) << bad.substr(0, 40);
    EXPECT_EQ(log.errors().size(), 1u) << bad.substr(0, 40);
    for (const auto& e : log.errors()) EXPECT_LT(dir.withoutPath(e).size(), 400u) << "the message is short";
    p.setInt("idioma", 1);
    // A missing file reads as "?", which matches none of the inputs. Comparing inside EXPECT_TRUE
    // keeps a failure from printing 200000 brackets.
    EXPECT_TRUE(eng::files::readAll(path + ".bad").value_or("?") == bad) << "the damaged file is not lost";
    EXPECT_EQ(eng::Preferences(path).getInt("idioma"), 1);
  }
}

TEST(Preferences, NonIntegerValuesAreIgnoredOneByOne) {
  testsupport::LogCapture log;
  log.expectError("is not a whole number");
  testsupport::TempFolder dir;
  const std::string path = dir.path() + "/preferences.json";
  std::ofstream(path) << R"({"idioma": 1, "Consent": "yes", "primeraVez": 1.5})";
  eng::Preferences p(path);
  EXPECT_EQ(p.getInt("idioma"), 1);
  EXPECT_FALSE(p.hasKey("Consent"));
  // One error for the string and one for 1.5, which is not truncated to 1.
  EXPECT_EQ(log.errors().size(), 2u);
}

TEST(Preferences, ValuesBeyondAWholeNumberAreIgnoredNotWrapped) {
  testsupport::LogCapture log;
  log.expectError("beyond");
  testsupport::TempFolder dir;
  const std::string path = dir.path() + "/preferences.json";
  // The first value is 2^32 + 1, which would wrap to 1 in 32 bits; the last is one below the
  // smallest int and would wrap to 2147483647.
  std::ofstream(path) << R"({"idioma": 4294967297, "Consent": 1, "primeraVez": -2147483649})";
  eng::Preferences p(path);
  EXPECT_FALSE(p.hasKey("idioma")) << "4294967297 must not read as 1 (Spanish)";
  EXPECT_FALSE(p.hasKey("primeraVez"));
  EXPECT_EQ(p.getInt("Consent"), 1);
  ASSERT_EQ(log.errors().size(), 2u);
  EXPECT_NE(log.errors()[0].find(R"("idioma" is 4294967297, beyond -2147483648 to 2147483647)"),
            std::string::npos)
      << log.errors()[0];
}

// Keys of other programs are kept as long as the file stays within its cap; past it, the keys this
// run has not used go at the next write, so that the file always reads back.
TEST(Preferences, TheFileNeverGrowsPastItsCapAndKeysItUsesAreKept) {
  std::string unused;
  // Each key takes 10 bytes, so the second case's file is 6000 + 25 = 6025 bytes.
  for (int i = 0; i < 600; ++i) unused += ",\"k" + std::to_string(1000 + i) + "\":0";
  struct Case {
    const char* what;
    std::string file;
    bool unknownKept;
  } cases[] = {
      {"a few unknown keys", R"({"idioma": 1, "k1000": 0, "bad key!": 3})", true},
      // Within the cap as written here, past it in the layout the store writes.
      {"enough to pass the cap on rewrite", R"({"idioma":1,"bad key!":3)" + unused + "}", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A file already over the cap would be refused on opening, and the rewrite would not be
    // tested.
    ASSERT_LE(c.file.size(), eng::Preferences::kMaxFileBytes);
    testsupport::LogCapture log;
    testsupport::TempFolder dir;
    const std::string path = dir.path() + "/preferences.json";
    std::ofstream(path) << c.file;
    {
      eng::Preferences p(path);
      EXPECT_TRUE(log.saw("dropped 1 key that is not a name"));
      // This read counts as a use of the key, which keeps it when the write below has to drop
      // unused ones.
      EXPECT_EQ(p.getInt("idioma"), 1);
      p.setInt("musicaActivada", 1);
    }
    EXPECT_LE(std::filesystem::file_size(path), eng::Preferences::kMaxFileBytes);
    EXPECT_EQ(log.saw("keys this game does not use"), !c.unknownKept);
    eng::Preferences again(path);
    EXPECT_EQ(again.getInt("idioma"), 1);
    EXPECT_EQ(again.getInt("musicaActivada"), 1);
    EXPECT_EQ(again.hasKey("k1000"), c.unknownKept);
    EXPECT_FALSE(again.hasKey("bad key!"));
  }
}

TEST(Preferences, AFailedWriteLeavesTheOldFile) {
  testsupport::LogCapture log;
  log.expectError("cannot");
  testsupport::TempFolder dir;
  // A name that fits the folder but leaves no room for the temporary's suffix: the write fails
  // (even for root, whom permissions would not stop).
  const std::string path = dir.path() + "/" + std::string(250, 'p');
  std::ofstream(path) << R"({"idioma": 1})";
  // The failed write shows only in the log. The old value is 1 because a lost file would read as
  // 0, the very value being written.
  eng::Preferences(path).setInt("idioma", 0);
  EXPECT_FALSE(log.errors().empty());
  EXPECT_EQ(eng::Preferences(path).getInt("idioma"), 1);
}

TEST(Preferences, AWriteAKillInterruptedIsTakenOverWhenWholeAndRemovedWhenTorn) {
  const std::string whole = "{\n  \"idioma\": 1\n}\n";
  // The first 12 bytes end right after the key "idioma", before its colon, so the torn copy does
  // not parse.
  for (const std::string& temp : {whole, whole.substr(0, 12)}) {
    testsupport::LogCapture log;
    testsupport::TempFolder dir;
    const std::string path = dir.path() + "/preferences.json";
    std::ofstream(path) << R"({"idioma": 0})";
    // The file is dated a minute back so that the temporary is clearly the newer of the two; an
    // older one would not be taken over even when whole.
    std::filesystem::last_write_time(path,
                                     std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1));
    std::ofstream(path + ".tmp-Zx81Qa") << temp;
    EXPECT_EQ(eng::Preferences(path).getInt("idioma"), temp == whole ? 1 : 0) << temp;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << temp;
  }
}

}  // namespace
