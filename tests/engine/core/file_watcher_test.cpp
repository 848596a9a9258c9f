// The file watcher: a change is reported once, after the files held still for an interval; a
// file written in pieces is reported whole; between checks it reads nothing.

#include "engine/core/file_watcher.hpp"

#include "support/test_world.hpp"

#include "engine/core/files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = eng::FileWatcher::Clock;
using namespace std::chrono_literals;

void writeInPlace(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

struct WatchedFolder {
  testsupport::TempFolder folder;
  std::string a = folder.path() + "/a.json", b = folder.path() + "/b.json";
  eng::FileWatcher watcher{100ms};
  Clock::time_point now{};

  WatchedFolder() {
    writeInPlace(a, "{}");
    writeInPlace(b, "{}");
    watcher.watch({a, b, a}, now);
  }
  // Polls every 10 ms for `span`; what was reported, in order.
  std::vector<std::vector<std::string>> run(Clock::duration span) {
    std::vector<std::vector<std::string>> reports;
    for (const auto end = now + span; now < end;) {
      now += 10ms;
      if (auto changed = watcher.poll(now); !changed.empty()) reports.push_back(changed);
    }
    return reports;
  }
};

TEST(FileWatcher, ReadsTheFilesOnlyOnceAnIntervalAndReportsNothingWhenNothingChanges) {
  WatchedFolder w;
  EXPECT_EQ(w.watcher.paths(), (std::vector<std::string>{w.a, w.b}));
  EXPECT_TRUE(w.run(1s).empty());
  EXPECT_EQ(w.watcher.checks(), 10u);  // 100 polls, one check each 100 ms
}

struct Edit {
  const char* what;
  std::function<void(const WatchedFolder&)> edit;
};

TEST(FileWatcher, EachKindOfChangeIsReportedOnceForTheFileItTouched) {
  const Edit edits[] = {
      {"rewritten in place", [](const WatchedFolder& w) { writeInPlace(w.b, "{\"objects\": []}"); }},
      {"replaced by a rename",
       [](const WatchedFolder& w) { ASSERT_TRUE(eng::files::writeAtomically(w.b, "{}")); }},
      {"deleted", [](const WatchedFolder& w) { std::filesystem::remove(w.b); }},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.what);
    WatchedFolder w;
    w.run(150ms);
    e.edit(w);
    const auto reports = w.run(1s);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], std::vector<std::string>{w.b});
  }
}

TEST(FileWatcher, AMissingFileIsWatchedForItsReturn) {
  WatchedFolder w;
  const std::string c = w.folder.path() + "/c.json";
  w.watcher.watch({w.a, c}, w.now);
  EXPECT_TRUE(w.run(500ms).empty());
  writeInPlace(c, "{}");
  EXPECT_EQ(w.run(500ms), std::vector<std::vector<std::string>>{{c}});
}

TEST(FileWatcher, AFileWrittenInPiecesIsReportedOnceItHoldsStill) {
  WatchedFolder w;
  w.run(50ms);
  writeInPlace(w.a, "{\"objects\": [");
  // The next check sees the first piece and waits for the file to hold still...
  EXPECT_TRUE(w.run(100ms).empty());
  writeInPlace(w.a, "{\"objects\": [1, 2, 3]}");
  // ...which it does only after the second: the half-written file is never reported.
  const auto reports = w.run(1s);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], std::vector<std::string>{w.a});
  EXPECT_LT(w.watcher.checks(), 20u);
}

TEST(FileWatcher, WatchingAgainKeepsAChangeNotReportedYet) {
  WatchedFolder w;
  w.run(150ms);
  writeInPlace(w.a, "{\"objects\": []}");
  // The watch list changes (a reload found a new file) before the change was reported.
  const std::string c = w.folder.path() + "/c.json";
  writeInPlace(c, "{}");
  w.watcher.watch({c, w.a}, w.now);
  EXPECT_EQ(w.run(1s), std::vector<std::vector<std::string>>{{w.a}});
}

}  // namespace
