// Saves and preferences survive a kill at any moment: a writer (tests/helpers/save_loop.cpp, the
// game's DataManager and preference store) saving in a loop is killed with SIGKILL at random
// moments, hundreds of times; at each next start both files load, each holds the last value the
// writer finished or the one it was writing, and no temporary or damaged file is left.
//
// STARWISP_KILL_ROUNDS (default 300) and STARWISP_KILL_SEED (default 1) set the number of kills
// and the random moments; a failure names the seed and round that reproduce it.

#include "support/test_world.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

int envNumber(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

// One run of the writer, its stdin, stdout and stderr on pipes.
class Writer {
 public:
  Writer(const std::string& data, const std::string& content) {
    int in[2], out[2], err[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    const std::string program = SAVE_LOOP_EXECUTABLE;
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(data.c_str()),
                    const_cast<char*>(content.c_str()), nullptr};
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    in_ = ::fdopen(in[1], "w");
    out_ = ::fdopen(out[0], "r");
    err_ = ::fdopen(err[0], "r");
  }
  ~Writer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    for (std::FILE* f : {in_, out_, err_})
      if (f) std::fclose(f);
  }
  bool started() const { return pid_ > 0 && in_ && out_ && err_; }

  // "ready WORLD PREFERENCE".
  bool ready(int& world, int& preference) {
    return std::fscanf(out_, "ready %d %d", &world, &preference) == 2;
  }
  void go() {
    std::fputs("go\n", in_);
    std::fflush(in_);
  }
  // Kills the writer; returns the last value it reported finished (or `last` when none) and
  // gathers what it logged.
  int kill(int last, std::string& logged) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    for (int n; std::fscanf(out_, "%d", &n) == 1;) last = n;
    char line[512];
    while (std::fgets(line, sizeof line, err_)) logged += line;
    return last;
  }

 private:
  pid_t pid_ = -1;
  std::FILE* in_ = nullptr;
  std::FILE* out_ = nullptr;
  std::FILE* err_ = nullptr;
};

TEST(DataManagerKill, AKillAtAnyMomentLeavesTheOldOrTheNewValueAndNoTemporary) {
  const int rounds = envNumber("STARWISP_KILL_ROUNDS", 300);
  const int seed = envNumber("STARWISP_KILL_SEED", 1);
  testsupport::TempFolder data;
  std::mt19937 random(static_cast<unsigned>(seed));
  // A kill lands within a few writes of the start; a write with its flushes takes about a millisecond.
  std::uniform_int_distribution<int> microseconds(0, 12000);

  int world = 1, preference = 0;  // what a fresh folder starts with
  int tookOver = 0, removed = 0;
  for (int round = 0; round <= rounds; ++round) {
    SCOPED_TRACE(testing::Message() << "seed " << seed << ", round " << round);
    Writer writer(data.path(), testsupport::testContent());
    ASSERT_TRUE(writer.started());
    int loadedWorld = 0, loadedPreference = 0;
    ASSERT_TRUE(writer.ready(loadedWorld, loadedPreference)) << "the writer did not start";
    // The old value or the one being written when the kill came; the preference is written after
    // the save, so it may also still be the value before.
    EXPECT_TRUE(loadedWorld == world || loadedWorld == world + 1) << loadedWorld << " after " << world;
    EXPECT_TRUE(loadedPreference == preference || loadedPreference == world + 1)
        << loadedPreference << " after " << preference << " (world " << world << ")";
    for (const auto& e : std::filesystem::directory_iterator(data.path())) {
      const std::string name = e.path().filename().string();
      EXPECT_TRUE(name == "save.dat" || name == "preferences.json") << name << " is left after a start";
    }
    if (testing::Test::HasFailure()) return;
    if (round == rounds) break;

    world = loadedWorld;
    preference = loadedPreference;
    writer.go();
    ::usleep(static_cast<useconds_t>(microseconds(random)));
    std::string logged;
    const int finished = writer.kill(world, logged);
    if (finished != world) world = preference = finished;
    tookOver += logged.find("took over") != std::string::npos;
    removed += logged.find("removed") != std::string::npos;
  }
  std::printf(
      "%d kills (seed %d): world %d reached; at the next start %d took over a whole write, %d removed a torn "
      "one\n",
      rounds, seed, world, tookOver, removed);
}

}  // namespace
