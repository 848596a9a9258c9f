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
  for (const std::string& bad : {std::string("{not json"), std::string("[1, 2]"), std::string(""),
                                 std::string(R"({"idioma": 1e999})"), deep}) {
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
  EXPECT_EQ(log.errors().size(), 2u);
}

TEST(Preferences, ValuesBeyondAWholeNumberAreIgnoredNotWrapped) {
  testsupport::LogCapture log;
  log.expectError("beyond");
  testsupport::TempFolder dir;
  const std::string path = dir.path() + "/preferences.json";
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

TEST(Preferences, AFailedWriteLeavesTheOldFile) {
  testsupport::LogCapture log;
  log.expectError("cannot");
  testsupport::TempFolder dir;
  // A name that fits the folder but leaves no room for the temporary's suffix: the write fails
  // (even for root, whom permissions would not stop).
  const std::string path = dir.path() + "/" + std::string(250, 'p');
  std::ofstream(path) << R"({"idioma": 1})";
  eng::Preferences(path).setInt("idioma", 0);
  EXPECT_FALSE(log.errors().empty());
  EXPECT_EQ(eng::Preferences(path).getInt("idioma"), 1);
}

TEST(Preferences, AWriteAKillInterruptedIsTakenOverWhenWholeAndRemovedWhenTorn) {
  const std::string whole = "{\n  \"idioma\": 1\n}\n";
  for (const std::string& temp : {whole, whole.substr(0, 12)}) {
    testsupport::LogCapture log;
    testsupport::TempFolder dir;
    const std::string path = dir.path() + "/preferences.json";
    std::ofstream(path) << R"({"idioma": 0})";
    std::filesystem::last_write_time(path,
                                     std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1));
    std::ofstream(path + ".tmp-Zx81Qa") << temp;
    EXPECT_EQ(eng::Preferences(path).getInt("idioma"), temp == whole ? 1 : 0) << temp;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << temp;
  }
}

}  // namespace
