/*
 * Checks file writing, reading and recovery against real files in a temporary folder. An atomic
 * write goes through a temporary beside its target, so the tests list the folder afterwards to see
 * what was left, and recovery is given leftovers with chosen contents and ages. A listener set for
 * folder changes is shared by later writes, so the test that sets it also clears it. Most outcomes
 * are judged by reading the file back.
 */
#include "engine/core/files.hpp"

#include "support/test_world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Sorted because a directory iterator gives its entries in no particular order, while the tests
// compare whole lists.
std::vector<std::string> filesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void put(const std::string& path, const std::string& bytes, int secondsAgo) {
  // The stream closes at the end of this statement. The time has to be set after that, since
  // writing would replace it with the present.
  std::ofstream(path, std::ios::binary) << bytes;
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(secondsAgo));
}

TEST(Files, AnAtomicWriteLeavesOnlyTheFileAndEachWriteHasItsOwnTemporary) {
  testsupport::LogCapture log;
  testsupport::TempFolder dir;
  const std::string path = dir.path() + "/save.dat";
  ASSERT_TRUE(eng::files::writeAtomically(path, "one"));
  ASSERT_TRUE(eng::files::writeAtomically(path, "two"));
  EXPECT_EQ(eng::files::readAll(path).value_or(""), "two");
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"save.dat"});
  // A temporary of the fixed old name (or of another writer) is neither reused nor disturbed.
  std::ofstream(path + ".tmp") << "another writer's bytes";
  ASSERT_TRUE(eng::files::writeAtomically(path, "three"));
  EXPECT_EQ(eng::files::readAll(path + ".tmp").value_or(""), "another writer's bytes");
  EXPECT_EQ(eng::files::readAll(path).value_or(""), "three");
}

// The browser build copies the folder out to IndexedDB when told: each change must tell it, once
// the file is in place, and a refused write must not.
TEST(Files, TheFolderChangeListenerHearsOfEachChangeOnceItIsInPlace) {
  testsupport::LogCapture log;
  log.expectError("cannot write");
  testsupport::TempFolder dir;
  const std::string path = dir.path() + "/save.dat";
  std::vector<std::string> heard;
  // The listener looks at the disk at the moment it is called, so the recorded text shows whether
  // the change was already in place: present after the write, gone after setAside.
  eng::files::setFolderChangeListener([&](const std::string& folder) {
    heard.push_back(folder + (eng::files::exists(path) ? ": file" : ": none"));
  });
  ASSERT_TRUE(eng::files::writeAtomically(path, "one"));
  ASSERT_TRUE(eng::files::setAside(path, ".bad"));
  EXPECT_FALSE(eng::files::writeAtomically(dir.path() + "/no/such/folder/save.dat", "two"));
  // The listener refers to locals of this test, so it must be removed before they go out of scope.
  // The write that follows shows that a cleared listener hears nothing.
  eng::files::setFolderChangeListener({});
  ASSERT_TRUE(eng::files::writeAtomically(path, "three"));
  EXPECT_EQ(heard, (std::vector<std::string>{dir.path() + ": file", dir.path() + ": none"}));
}

TEST(Files, ReadAllStopsAtItsLimit) {
  testsupport::TempFolder dir;
  const std::string path = dir.path() + "/big";
  std::ofstream(path, std::ios::binary) << std::string(100000, 'x');
  // A limit cuts the result short and is not a failure; a missing file is what gives no value.
  EXPECT_EQ(eng::files::readAll(path, 10).value_or("").size(), 10u);
  EXPECT_EQ(eng::files::readAll(path).value_or("").size(), 100000u);
  EXPECT_FALSE(eng::files::readAll(dir.path() + "/none"));
}

// Temporaries that a killed writer left: which one is taken over, and that all others go.
TEST(Files, InterruptedWritesAreClearedAndACompleteNewerOneIsTakenOver) {
  // The checker accepts what ends in "!": a whole write, as opposed to a torn one.
  const std::function<bool(std::string_view)> whole = [](std::string_view bytes) {
    return bytes.ends_with("!");
  };
  struct Temp {
    const char* name;
    const char* bytes;
    // Compared with the target file, which is made 60 seconds old: 0 and 5 are newer than it, 120
    // is older.
    int secondsAgo;
  };
  struct Case {
    const char* what;
    const char* file;  // nullptr: no file yet
    std::vector<Temp> temps;
    bool useChecker;
    const char* expected;  // the file afterwards
  };
  // In the row with several temporaries, "torn" is as recent as "newest!" but fails the checker,
  // and "newer!" passes it but is five seconds older, so the middle one wins.
  const Case cases[] = {
      {"torn temporary", "old!", {{"save.dat.tmp-a1B2c3", "ne", 0}}, true, "old!"},
      {"complete newer temporary", "old!", {{"save.dat.tmp-a1B2c3", "new!", 0}}, true, "new!"},
      {"complete but older than the file", "old!", {{"save.dat.tmp-a1B2c3", "new!", 120}}, true, "old!"},
      {"no file yet", nullptr, {{"save.dat.tmp-a1B2c3", "new!", 0}}, true, "new!"},
      {"the newest complete one of several",
       "old!",
       {{"save.dat.tmp-aaaaaa", "newer!", 5},
        {"save.dat.tmp-bbbbbb", "newest!", 0},
        {"save.dat.tmp-cccccc", "torn", 0}},
       true,
       "newest!"},
      {"the old fixed name", "old!", {{"save.dat.tmp", "new!", 0}}, true, "new!"},
      {"no checker: nothing is taken over", "old!", {{"save.dat.tmp-a1B2c3", "new!", 0}}, false, "old!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::LogCapture log;
    testsupport::TempFolder dir;
    const std::string path = dir.path() + "/save.dat";
    if (c.file) put(path, c.file, 60);
    // Files that only look alike are not ours to remove.
    for (const char* other :
         {"save.dat.bad", "save.dat.tmp-toolong", "save.datx.tmp-a1B2c3", "preferences.json"})
      put(dir.path() + "/" + other, "keep", 0);
    for (const Temp& t : c.temps) put(dir.path() + "/" + t.name, t.bytes, t.secondsAgo);

    // An empty function stands for no checker. The leftovers are then removed without being
    // considered as a replacement.
    const bool tookOver = eng::files::recoverInterruptedWrites(
        path, c.useChecker ? whole : std::function<bool(std::string_view)>());
    EXPECT_EQ(eng::files::readAll(path).value_or("<none>"), c.expected);
    // Derived from the row: a takeover happened if there was no file before or if its contents
    // changed. This works because no temporary holds the same bytes as the file it competes with.
    EXPECT_EQ(tookOver, c.file == nullptr || std::string(c.expected) != c.file);
    // The list is the same for each row: temporaries go whether taken over or not, while a suffix
    // of seven characters instead of six, or a different base name, keeps a file.
    EXPECT_EQ(filesIn(dir.path()),
              (std::vector<std::string>{"preferences.json", "save.dat", "save.dat.bad",
                                        "save.dat.tmp-toolong", "save.datx.tmp-a1B2c3"}));
    EXPECT_TRUE(log.saw(tookOver ? "took over" : "removed"));
  }
}

}  // namespace
