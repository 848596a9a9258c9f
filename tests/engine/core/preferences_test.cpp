#include "engine/core/preferences.hpp"

#include "support/test_world.hpp"

#include "engine/core/files.hpp"

#include <gtest/gtest.h>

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
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp")) << "no temporary file is left behind";
}

TEST(Preferences, AnUnreadableFileIsKeptAsideAndDefaultsApply) {
  for (const char* bad : {"{not json", "[1, 2]", ""}) {
    testsupport::LogCapture log;
    log.expectError("preferences");
    testsupport::TempFolder dir;
    const std::string path = dir.path() + "/preferences.json";
    std::ofstream(path) << bad;
    eng::Preferences p(path);
    EXPECT_EQ(p.getInt("idioma"), 0) << bad;
    EXPECT_EQ(log.errors().size(), 1u) << bad;
    p.setInt("idioma", 1);
    EXPECT_EQ(eng::files::readAll(path + ".bad").value_or("?"), bad) << "the damaged file is not lost";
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

TEST(Preferences, AFailedWriteLeavesTheOldFile) {
  testsupport::LogCapture log;
  log.expectError("cannot");
  testsupport::TempFolder dir;
  const std::string path = dir.path() + "/preferences.json";
  eng::Preferences(path).setInt("idioma", 1);
  // A folder in place of the temporary file makes the write fail.
  std::filesystem::create_directory(path + ".tmp");
  eng::Preferences(path).setInt("idioma", 0);
  EXPECT_FALSE(log.errors().empty());
  EXPECT_EQ(eng::Preferences(path).getInt("idioma"), 1);
}

}  // namespace
