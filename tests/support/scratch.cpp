/*
 * Keeps one scratch folder for the run and hands out subfolders of it named after the running
 * test. startScratch sets the shared path and has to run before testFolder builds on it; a gtest
 * listener then deletes a test's subfolder once it passes, and endScratch deals with what remains.
 * A death test child takes its path from the TMPDIR its parent set, installs no listener and
 * leaves the run's folder to that parent.
 */
#include "support/scratch.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace testsupport {
namespace {

std::filesystem::path& folder() {
  static std::filesystem::path path;
  return path;
}

// The running test's part of the run's folder ("Suite.Name", with '/' of typed and value-
// parametrised names made '_'), or empty between tests.
std::string currentTestPart() {
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  if (!info) return {};
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  return name;
}

class Cleaner : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo& info) override {
    // Passed() is false for a skipped test too, so its folder stays until endScratch.
    if (!info.result()->Passed()) return;
    std::string name = std::string(info.test_suite_name()) + "." + info.name();
    for (char& c : name)
      if (c == '/') c = '_';
    std::error_code ec;
    std::filesystem::remove_all(folder() / name, ec);
  }
};

bool deathTestChild = false;

}  // namespace

void startScratch(bool isDeathTestChild) {
  deathTestChild = isDeathTestChild;
  const char* tmp = std::getenv("TMPDIR");
  if (deathTestChild) {
    folder() = tmp ? tmp : "";
    return;
  }
  // An empty TMPDIR counts as unset. mkdtemp replaces the X's in place, so pattern holds the real
  // path afterwards.
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/starwisp-tests.XXXXXX";
  if (!::mkdtemp(pattern.data())) {
    std::perror(("tests: cannot make a scratch folder " + pattern).c_str());
    std::exit(1);
  }
  folder() = pattern;
  // The game, the helpers and anything else that asks for a temporary folder use this one.
  ::setenv("TMPDIR", pattern.c_str(), 1);
  ::setenv("TEST_TMPDIR", pattern.c_str(), 1);
  // gtest owns an appended listener and deletes it.
  testing::UnitTest::GetInstance()->listeners().Append(new Cleaner);
}

void endScratch(bool passed) {
  if (deathTestChild || folder().empty()) return;
  std::error_code ec;
  if (passed)
    std::filesystem::remove_all(folder(), ec);
  else
    std::fprintf(stderr, "the files of the failed tests are kept in %s\n", folder().c_str());
}

const std::filesystem::path& runFolder() { return folder(); }

std::string testFolder(std::string_view tag) {
  std::filesystem::path dir = folder() / currentTestPart();
  if (!tag.empty()) {
    std::string part(tag);
    for (char& c : part)
      if (c == '/') c = '_';
    dir /= part;
  }
  // Asking twice for one tag within a test gives the same path, and the second call wipes what the
  // first one's user wrote.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

}  // namespace testsupport
