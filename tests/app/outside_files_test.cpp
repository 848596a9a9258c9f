// The game against files a hostile or unlucky player hands it: files far too big for what they
// are, devices and FIFOs where a file should be, symbolic links, and a second game on the same
// data folder. Each run is the game executable itself, its peak memory watched while it runs.

#include "engine/core/files.hpp"
#include "engine/core/preferences.hpp"
#include "game/flow/GameData.hpp"
#include "game/flow/flow_fixture.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Outcome {
  int status = -1;     // the exit status; -1 when it was stopped (too slow or too big)
  long peakKiB = 0;    // the peak resident memory of the process
  std::string output;  // stdout and stderr
};

// The resident memory of the game's process now, from /proc; 0 before its exec (until then it
// shares the memory of whatever ran it) and once it is gone. (The high-water figures, the exit's
// and /proc's, are not used: they carry the figure of what ran before the exec.)
long residentOf(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  const std::string name = fs::path(GAME_EXECUTABLE).filename().string().substr(0, 15);
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("Name:") && line.substr(line.find_first_not_of(" \t", 5)) != name) return 0;
    if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
  }
  return 0;
}

// The game, started headless with `args` in the environment plus `env`. The process is stopped
// when its memory passes `maxKiB` or it runs past `guard` (a hang): either way the run fails.
class GameProcess {
 public:
  GameProcess(const std::string& folder, std::vector<std::string> args, std::vector<std::string> env = {})
      : out_(folder + "/game-" + std::to_string(++runs_) + ".out") {
    // Through a shell that execs it: the game's exec then leaves the shell's small memory, not
    // this process's, which the system shows as the new process's for a moment.
    args.insert(args.begin(), {"/bin/sh", "-c", "exec \"$0\" \"$@\"", GAME_EXECUTABLE, "--headless"});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (posix_spawn(&pid_, "/bin/sh", &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~GameProcess() {
    if (pid_ > 0) stop();
  }
  pid_t pid() const { return pid_; }

  // The peak is the largest resident size seen, looked at every 2 ms: a reader that costs too
  // much takes far longer than that to build what it costs.
  Outcome wait(long maxKiB = 1 << 22, std::chrono::seconds guard = 120s) {
    Outcome run;
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    while (pid_ > 0) {
      run.peakKiB = std::max(run.peakKiB, residentOf(pid_));
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        pid_ = -1;
        break;
      }
      if (run.peakKiB > maxKiB || std::chrono::steady_clock::now() - start > guard) {
        run.output = run.peakKiB > maxKiB ? "[stopped: past the memory bound]\n" : "[stopped: it hung]\n";
        stop();
        break;
      }
      std::this_thread::sleep_for(2ms);
    }
    std::ifstream in(out_);
    run.output.append(std::istreambuf_iterator<char>(in), {});
    return run;
  }
  void stop() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  static inline int runs_ = 0;
  std::string out_;
  pid_t pid_ = -1;
};

std::string kindAt(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return "none";
  if (S_ISLNK(st.st_mode)) return "link";
  if (S_ISFIFO(st.st_mode)) return "fifo";
  if (S_ISCHR(st.st_mode)) return "device";
  return S_ISDIR(st.st_mode) ? "folder" : "file";
}

std::string bytesOf(const std::string& path) {
  return eng::files::readAll(path, std::size_t{1} << 25).value_or("<none>");
}

int savedWorld(const std::string& dataDir) {
  std::string error;
  const auto data = GameData::deserialize(bytesOf(dataDir + "/save.dat"), error);
  return data ? data->_world : 0;
}

// content/ seen through links, with a scene of its own beside the real ones.
std::string contentWithScene(const std::string& folder, const std::string& name, const std::string& text) {
  const fs::path mirror = fs::path(folder) / "content";
  fs::create_directories(mirror / "scenes");
  for (const auto& e : fs::directory_iterator(PROJECT_CONTENT_DIR))
    if (e.path().filename() != "scenes") fs::create_symlink(e.path(), mirror / e.path().filename());
  for (const auto& e : fs::directory_iterator(fs::path(PROJECT_CONTENT_DIR) / "scenes"))
    fs::create_symlink(e.path(), mirror / "scenes" / e.path().filename());
  std::ofstream(mirror / "scenes" / (name + ".json"), std::ios::binary) << text;
  return mirror.string();
}

// A long list of short values: each costs the reader far more than its two bytes.
std::string longList(const std::string& head, std::size_t bytes) {
  std::string text = head + "[0";
  while (text.size() + 4 < bytes) text += ",0";
  return text + "]}";
}

// Each bomb is refused with a message that says what is wrong, and costs little memory: a bound
// over a plain start of the same game, where the unbounded readers took hundreds of MiB (or grew
// until stopped, or hung).
TEST(OutsideFiles, OversizedFilesDevicesAndFifosAreRefusedClearlyWithLittleMemory) {
  const std::string dir = flowtest::freshDir("bombs");
  const std::string fifo = dir + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  Outcome plain = GameProcess(dir, {"--frames", "1", "--data-dir", dir + "/plain"}).wait();
  ASSERT_EQ(plain.status, 0) << plain.output;
  const long boundKiB = plain.peakKiB + 48 * 1024;

  std::string manyKeys = "{";
  for (int i = 0; i < 1'500'000; ++i) manyKeys += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
  manyKeys += "}";
  struct Bomb {
    const char* what;
    std::string preferences;  // written as preferences.json of the run's data folder, when given
    std::vector<std::string> args;
    std::string scene;  // a scene of its own, started, when given
    int status;
    std::string message;
  } bombs[] = {
      {"a 16 MB list in preferences.json",
       longList(R"({"a":)", 16'000'000),
       {},
       {},
       0,
       "preferences.json is 15.3 MiB, over the limit of 8 KiB; starting from defaults"},
      {"1.5 million keys in preferences.json",
       manyKeys,
       {},
       {},
       0,
       "over the limit of 8 KiB; starting from defaults"},
      {"--replay /dev/zero",
       {},
       {"--replay", "/dev/zero"},
       {},
       2,
       "--replay: /dev/zero is a device, not a regular file"},
      {"--replay on a FIFO",
       {},
       {"--replay", fifo},
       {},
       2,
       "fifo is a FIFO (named pipe), not a regular file"},
      {"--screenshot on a FIFO",
       {},
       {"--screenshot", fifo},
       {},
       2,
       "--screenshot: cannot write " + fifo + ": it is a FIFO (named pipe), not a regular file"},
      {"a 16 MB scene",
       {},
       {},
       longList(R"({"format": "starwisp-scene", "version": 1, "objects": )", 16'000'000),
       1,
       "Bomb.json is 15.3 MiB, over the limit of 1 MiB"},
  };
  for (const Bomb& b : bombs) {
    SCOPED_TRACE(b.what);
    const std::string data = dir + "/" + std::to_string(&b - bombs);
    fs::create_directories(data);
    if (!b.preferences.empty()) std::ofstream(data + "/preferences.json") << b.preferences;
    std::vector<std::string> args = {"--frames", "1", "--data-dir", data};
    args.insert(args.end(), b.args.begin(), b.args.end());
    std::vector<std::string> env;
    if (!b.scene.empty()) {
      env.push_back("STARWISP_CONTENT_DIR=" + contentWithScene(data, "Bomb", b.scene));
      args.insert(args.end(), {"--scene", "Bomb"});
    }
    const Outcome run = GameProcess(dir, args, env).wait(boundKiB, 60s);
    EXPECT_EQ(run.status, b.status) << run.output;
    EXPECT_NE(run.output.find(b.message), std::string::npos) << run.output;
    EXPECT_LE(run.peakKiB, boundKiB) << "a plain start takes " << plain.peakKiB << " KiB";
    if (!b.preferences.empty()) {
      EXPECT_EQ(fs::file_size(data + "/preferences.json.bad"), b.preferences.size()) << "kept whole, aside";
      EXPECT_LE(fs::file_size(data + "/preferences.json"), eng::Preferences::kMaxFileBytes);
    }
    EXPECT_EQ(kindAt(fifo), "fifo");
  }
}

// A player who keeps the files elsewhere links them: the game writes through the links (the save
// as it plays, the recording and the picture at the end) and the links stay.
TEST(OutsideFiles, SaveRecordAndScreenshotGoThroughSymbolicLinks) {
  const std::string dir = flowtest::freshDir("links");
  const std::string data = dir + "/data", synced = dir + "/synced";
  fs::create_directories(data);
  fs::create_directories(synced);
  for (const char* name : {"save.dat", "shot.png", "run.replay"})
    fs::create_symlink(synced + "/" + name, data + "/" + name);
  std::ofstream(synced + "/run.replay") << "old";
  ASSERT_TRUE(eng::files::writeAtomically(synced + "/save.dat", GameData(1, false).serialize()));

  const Outcome replay = GameProcess(dir, {"--scene", "Level1.1", "--data-dir", data, "--replay",
                                           PROJECT_CONTENT_DIR "/replays/world1.replay"})
                             .wait();
  EXPECT_EQ(replay.status, 0) << replay.output;
  EXPECT_EQ(savedWorld(synced), 2) << "world 1 finished: the linked save holds world 2";
  const Outcome record = GameProcess(dir, {"--frames", "3", "--data-dir", data, "--record",
                                           data + "/run.replay", "--screenshot", data + "/shot.png"})
                             .wait();
  EXPECT_EQ(record.status, 0) << record.output;
  EXPECT_TRUE(bytesOf(synced + "/shot.png").starts_with("\x89PNG"));
  EXPECT_TRUE(bytesOf(synced + "/run.replay").starts_with("starwisp-replay 1"));
  for (const char* name : {"save.dat", "shot.png", "run.replay"})
    EXPECT_EQ(kindAt(data + "/" + name), "link");
  for (const auto& e : fs::directory_iterator(synced))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// A FIFO, a folder or a device as --screenshot or --record is refused at the start and stays as
// it was. The device is a node of the test's own (root may make one), never the system's.
TEST(OutsideFiles, OutputsThatAreNotFilesAreRefusedAndLeftAsTheyAre) {
  const std::string dir = flowtest::freshDir("outputs");
  const std::string fifo = dir + "/fifo", folder = dir + "/folder", device = dir + "/device";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  fs::create_directories(folder);
  const bool haveDevice = ::mknod(device.c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0;
  struct Case {
    std::string option, path, kind, says;
  } cases[] = {
      {"--screenshot", fifo, "fifo", "is a FIFO (named pipe), not a regular file"},
      {"--record", fifo, "fifo", "is a FIFO (named pipe), not a regular file"},
      {"--screenshot", folder, "folder", "is a folder, not a file"},
      {"--record", device, "device", "is a device, not a regular file"},
      {"--screenshot", device, "device", "is a device, not a regular file"},
  };
  for (const Case& c : cases) {
    if (c.kind == "device" && !haveDevice) continue;  // not root: no device node to try
    SCOPED_TRACE(c.option + " " + c.path);
    const Outcome run =
        GameProcess(dir, {"--frames", "1", "--data-dir", dir + "/data", c.option, c.path}).wait(1 << 22, 60s);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find(c.option + ": cannot write " + c.path + ": it " + c.says), std::string::npos)
        << run.output;
    EXPECT_EQ(kindAt(c.path), c.kind);
  }
}

// One running game per data folder: a second one says the folder is in use and exits, writing
// nothing; once the first is gone (even killed), the folder is free and its last save is there.
TEST(OutsideFiles, ASecondGameOnTheSameDataFolderSaysItIsInUseAndExits) {
  const std::string dir = flowtest::freshDir("two");
  const std::string data = dir + "/data";
  GameProcess first(dir, {"--scene", "Level1.1", "--frames", "100000", "--data-dir", data, "--replay",
                          PROJECT_CONTENT_DIR "/replays/world1.replay"});
  const auto start = std::chrono::steady_clock::now();
  while (savedWorld(data) != 2 && std::chrono::steady_clock::now() - start < 120s)
    std::this_thread::sleep_for(50ms);
  ASSERT_EQ(savedWorld(data), 2) << "the first game finished world 1";

  const Outcome second = GameProcess(dir, {"--frames", "1", "--data-dir", data}).wait();
  EXPECT_EQ(second.status, 1) << second.output;
  EXPECT_NE(second.output.find("the data folder " + data + " is in use by another running game (process " +
                               std::to_string(first.pid()) + ")"),
            std::string::npos)
      << second.output;
  EXPECT_EQ(savedWorld(data), 2);

  first.stop();
  const Outcome third = GameProcess(dir, {"--frames", "1", "--data-dir", data}).wait();
  EXPECT_EQ(third.status, 0) << third.output;
  EXPECT_EQ(savedWorld(data), 2) << "no write was lost";
}

}  // namespace
