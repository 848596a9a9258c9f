#include "engine/core/files.hpp"

#include "support/test_world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string_view>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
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

// What a path is, looked at without following it: a symbolic link stays one.
std::string kindOf(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return "none";
  if (S_ISLNK(st.st_mode)) return "link";
  if (S_ISFIFO(st.st_mode)) return "fifo";
  if (S_ISCHR(st.st_mode)) return "device";
  if (S_ISDIR(st.st_mode)) return "folder";
  return S_ISREG(st.st_mode) ? "file" : "other";
}

// Non-files of the test's own: a FIFO, a folder and (as root, who may make one) a device node like
// the system's null device. Nothing here ever opens them: the code under test must not either.
struct NotFiles {
  std::string fifo, folder, device;
  explicit NotFiles(const std::string& dir)
      : fifo(dir + "/fifo"), folder(dir + "/folder"), device(dir + "/device") {
    EXPECT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fs::create_directory(folder);
    if (::mknod(device.c_str(), S_IFCHR | 0644, makedev(1, 3)) != 0) device.clear();
  }
  std::vector<std::pair<std::string, std::string>> cases() const {
    std::vector<std::pair<std::string, std::string>> out = {
        {fifo, "is a FIFO (named pipe), not a regular file"}, {folder, "is a folder, not a file"}};
    if (!device.empty()) out.emplace_back(device, "is a device, not a regular file");
    return out;
  }
};

TEST(Files, ReadAllTakesOnlyRegularFilesWithinTheirLimitAndSaysWhy) {
  testsupport::TempFolder dir;
  const std::string big = dir.path() + "/big";
  std::ofstream(big, std::ios::binary) << std::string(100000, 'x');
  fs::create_symlink(big, dir.path() + "/link");
  std::string why;
  EXPECT_EQ(eng::files::readAll(big, 100000, &why).value_or("").size(), 100000u) << why;
  EXPECT_EQ(eng::files::readAll(dir.path() + "/link", 100000).value_or("").size(), 100000u);

  NotFiles others(dir.path());
  std::vector<std::pair<std::string, std::string>> refused = others.cases();
  refused.emplace_back(big, "is 97.7 KiB, over the limit of 1 KiB");  // refused by its size, unread
  refused.emplace_back(dir.path() + "/none", "does not exist");
  for (const auto& [path, expected] : refused) {
    SCOPED_TRACE(path);
    why.clear();
    EXPECT_FALSE(eng::files::readAll(path, 1024, &why));
    EXPECT_EQ(why, expected);
  }
  // A file that says it is empty but is not (as those of /proc do) is still read only to its limit.
  why.clear();
  EXPECT_FALSE(eng::files::readAll("/proc/self/maps", 16, &why));
  EXPECT_EQ(why, "grew past the limit of 16 bytes while it was read");
}

// A player who keeps the save in a synced folder links it from the data folder: the write lands in
// the synced file, atomically beside it, and the link stays a link.
TEST(Files, WritesGoThroughSymbolicLinksToTheirTargetAndKeepTheLinks) {
  testsupport::LogCapture log;
  testsupport::TempFolder dir;
  fs::create_directories(dir.path() + "/data");
  fs::create_directories(dir.path() + "/synced");
  std::ofstream(dir.path() + "/synced/save.dat") << "old";
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // link -> where it points, in order
    std::string target;
  } cases[] = {
      {"absolute", {{"data/a", dir.path() + "/synced/save.dat"}}, "synced/save.dat"},
      {"relative", {{"data/b", "../synced/save.dat"}}, "synced/save.dat"},
      {"a chain", {{"data/c1", "c2"}, {"data/c2", "../synced/save.dat"}}, "synced/save.dat"},
      {"to a file not there yet", {{"data/d", "../synced/new.dat"}}, "synced/new.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [link, to] : c.links) fs::create_symlink(to, dir.path() + "/" + link);
    const std::string path = dir.path() + "/" + c.links.front().first;
    ASSERT_TRUE(eng::files::writeAtomically(path, c.what));
    EXPECT_EQ(eng::files::readAll(dir.path() + "/" + c.target).value_or("<none>"), c.what);
    for (const auto& [link, to] : c.links) EXPECT_EQ(kindOf(dir.path() + "/" + link), "link") << link;
    EXPECT_TRUE(eng::files::exists(path));
  }
  EXPECT_EQ(filesIn(dir.path() + "/synced"), (std::vector<std::string>{"new.dat", "save.dat"}))
      << "no temporary is left";
  // A damaged file behind a link is set aside beside its target; the link then names a new file.
  const auto aside = eng::files::setAside(dir.path() + "/data/a", ".bad");
  EXPECT_EQ(aside.value_or("<none>"), dir.path() + "/synced/save.dat.bad");
  EXPECT_EQ(kindOf(dir.path() + "/data/a"), "link");
}

TEST(Files, AWriteToAFifoADeviceOrAFolderIsRefusedAndNothingIsReplaced) {
  testsupport::LogCapture log;
  log.expectError("nothing was written");
  testsupport::TempFolder dir;
  NotFiles others(dir.path());
  const std::string linkToFifo = dir.path() + "/to-fifo";
  fs::create_symlink(others.fifo, linkToFifo);
  std::vector<std::pair<std::string, std::string>> cases = others.cases();
  cases.emplace_back(linkToFifo,
                     "points to " + others.fifo + ", which is a FIFO (named pipe), not a regular file");
  for (const auto& [path, expected] : cases) {
    SCOPED_TRACE(path);
    const std::string kind = kindOf(path);
    std::string why;
    EXPECT_FALSE(eng::files::canWrite(path, why));
    EXPECT_EQ(why, expected);
    EXPECT_FALSE(eng::files::writeAtomically(path, "bytes"));
    EXPECT_TRUE(log.saw(path + ": it " + expected + "; nothing was written"));
    EXPECT_EQ(kindOf(path), kind) << "still what it was";
  }
  EXPECT_EQ(kindOf(others.fifo), "fifo");
  std::string why;
  EXPECT_TRUE(eng::files::canWrite(dir.path() + "/new.png", why)) << why;
  EXPECT_FALSE(eng::files::canWrite(dir.path() + "/no/such/folder/new.png", why));
  EXPECT_EQ(why, "cannot be created: there is no folder " + dir.path() + "/no/such/folder");
  EXPECT_EQ(kindOf(dir.path() + "/new.png"), "none") << "checking creates nothing";
}

// Two games on one folder: the one starting must not take over (or remove) the temporary that the
// other is writing; one a dead process left is still taken over.
TEST(Files, ATemporaryIsLeftToItsWriterWhileItRunsAndTakenOverOnceItIsGone) {
  testsupport::LogCapture log;
  testsupport::TempFolder dir;
  const std::string path = dir.path() + "/save.dat";
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ::waitpid(gone, nullptr, 0);
  const auto whole = [](std::string_view bytes) { return bytes.ends_with("!"); };
  const std::string running = path + ".tmp-" + std::to_string(::getppid()) + "-a1B2c3";
  const std::string dead = path + ".tmp-" + std::to_string(gone) + "-d4E5f6";
  put(path, "old!", 60);
  put(running, "being written!", 0);
  EXPECT_FALSE(eng::files::recoverInterruptedWrites(path, whole));
  EXPECT_EQ(eng::files::readAll(path).value_or(""), "old!");
  EXPECT_TRUE(log.saw("is still running"));
  put(dead, "new!", 0);
  EXPECT_TRUE(eng::files::recoverInterruptedWrites(path, whole));
  EXPECT_EQ(eng::files::readAll(path).value_or(""), "new!");
  EXPECT_EQ(filesIn(dir.path()),
            (std::vector<std::string>{"save.dat", fs::path(running).filename().string()}));
  // This process's own write names it too, and leaves nothing behind.
  ASSERT_TRUE(eng::files::writeAtomically(path, "mine!"));
  EXPECT_EQ(filesIn(dir.path()).size(), 2u);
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
