// The live reload of --watch over a copy of the game's content: a changed scene, prefab or
// animation reloads the running scene within a second; a broken one keeps the previous version
// playing with the checker's message on the screen, and fixing it loads it; a file caught in the
// middle of a write is read once whole; the watch follows the scene the game moves to.

#include "scene_watch.hpp"

#include "support/test_world.hpp"

#include "engine/core/files.hpp"
#include "engine/core/object.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = SceneWatch::Clock;
using namespace std::chrono_literals;

constexpr auto kFrame = std::chrono::microseconds(16667);

// The game's content without its replays, fonts and test fixtures.
std::string contentCopy(const testsupport::TempFolder& folder) {
  const fs::path from = testsupport::projectContent(), to = fs::path(folder.path()) / "content";
  fs::create_directories(to);
  for (const auto& e : fs::directory_iterator(from)) {
    const std::string name = e.path().filename().string();
    if (name != "replays" && name != "fonts" && name != "test")
      fs::copy(e.path(), to / name, fs::copy_options::recursive);
  }
  return to.string();
}

void replaceIn(const std::string& path, const std::string& from, const std::string& to) {
  std::string text = eng::files::readAll(path).value_or("");
  const auto at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from << " in " << path;
  text.replace(at, from.size(), to);
  std::ofstream(path) << text;
}

struct WatchedLevel : testing::Test {
  testsupport::TempFolder folder;
  std::string content = contentCopy(folder);
  testsupport::TestWorld t{content};
  std::unique_ptr<SceneWatch> watch;
  Clock::time_point now{};

  void SetUp() override {
    ASSERT_TRUE(t.world->loadSceneNow("Level1.1"));
    std::string error;
    watch = SceneWatch::start(*t.world, error);
    ASSERT_TRUE(watch) << error;
    frames(10);
  }
  std::string file(const std::string& kind, const std::string& name) const {
    return content + "/" + kind + "/" + name + ".json";
  }
  // Frames of the game with the watch between them, as the game runs them.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      t.frame();
      now += kFrame;
      watch->frame(now);
    }
  }
  // Plays on until the scene has reloaded once more, for at most `limit`; how long it took.
  Clock::duration untilReloaded(Clock::duration limit = 1s) {
    const int before = watch->reloads();
    const auto start = now;
    while (watch->reloads() == before && now - start <= limit) frames(1);
    return now - start;
  }
  const eng::Object* shownPanel() const { return t.world->findByName("WatchError"); }
};

TEST_F(WatchedLevel, WatchesTheSceneWithThePrefabsAndAnimationsItUses) {
  const auto& watched = watch->watched();
  for (const std::string& f : {file("scenes", "Level1.1"), file("prefabs", "Star"),
                               file("prefabs", "CanvasHud"), file("anims", "EstrellaBrillo")})
    EXPECT_NE(std::find(watched.begin(), watched.end(), f), watched.end()) << f;
  // Another level's files are not its own.
  for (const std::string& f : {file("scenes", "Level1.2"), file("prefabs", "PortalRojo")})
    EXPECT_EQ(std::find(watched.begin(), watched.end(), f), watched.end()) << f;
}

TEST_F(WatchedLevel, AChangedSceneReloadsFromItsStartWithinASecond) {
  const eng::Object* keptData = t.world->findByName("DataManager");
  frames(120);
  const std::string save = t.data.path() + "/save.dat";
  const auto saved = eng::files::readAll(save);
  const auto savedAt = fs::last_write_time(save);
  replaceIn(file("scenes", "Level1.1"), "\"name\": \"Muro1\"", "\"name\": \"Muro9\"");
  EXPECT_LE(untilReloaded(), 1s);
  EXPECT_EQ(watch->reloads(), 1);
  EXPECT_TRUE(t.world->findByName("Muro9"));
  EXPECT_FALSE(t.world->findByName("Muro1"));
  EXPECT_LT(t.world->time().timeSinceSceneLoad(), 1.0f);
  // What outlives a scene load outlives a reload; the save is not written.
  EXPECT_EQ(t.world->findByName("DataManager"), keptData);
  EXPECT_EQ(eng::files::readAll(save), saved);
  EXPECT_EQ(fs::last_write_time(save), savedAt);
  // Another scene's file is none of its business.
  replaceIn(file("scenes", "Level1.2"), "\"name\": \"Muro1\"", "\"name\": \"Muro7\"");
  frames(120);
  EXPECT_EQ(watch->reloads(), 1);
}

TEST_F(WatchedLevel, AChangedPrefabOrAnimationIsReadAgainByTheReload) {
  // The wall prefab's colour...
  replaceIn(file("prefabs", "Wall"), "#E8435A", "#2040FF");
  EXPECT_LE(untilReloaded(), 1s);
  const auto* wall = t.world->findByName("Muro1")->getBehaviour<eng::Sprite>();
  EXPECT_NEAR(wall->color.b, 1.0f, 1e-3);
  // ...and the star's glow, keyed to three times its size at 0.8 s.
  replaceIn(file("anims", "EstrellaBrillo"), "[0.8, [1.14, 1.14, 1]]", "[0.8, [3, 3, 1]]");
  EXPECT_LE(untilReloaded(), 1s);
  frames(48);
  EXPECT_GT(t.world->findByName("Estrellas")->find("Star1/Brillo")->localScale().x, 2.5f);
}

struct Breakage {
  const char* kind;
  const char* name;
  const char* from;
  const char* to;
  const char* said;  // in the message on the screen and the console
};

TEST_F(WatchedLevel, ABrokenFileKeepsThePreviousVersionPlayingWithItsErrorShownUntilItIsFixed) {
  const Breakage breakages[] = {
      {"scenes", "Level1.1", "\"objects\": [",
       "\"objects\": [{\"name\": \"X\", \"components\": [{\"type\": \"Nothing\"}]},", "Nothing"},
      {"scenes", "Level1.1", "\"name\": \"Estrellas\"", "\"name\": \"Estrellas\",,", "malformed JSON"},
      {"prefabs", "Wall", "\"size\": [1, 1]}", "\"size\": \"big\"}", "expected"},
      {"anims", "EstrellaBrillo", "\"loop\": true", "\"loop\": 3", "loop"},
      // A level without its field's walls loads, but breaks a rule of the checker.
      {"prefabs", "Bounds", "\"name\": \"Limites\"", "\"name\": \"Bordes\"", "Limites"},
  };
  for (const Breakage& b : breakages) {
    SCOPED_TRACE(std::string(b.kind) + "/" + b.name + ": " + b.to);
    const std::string path = file(b.kind, b.name);
    const std::string good = eng::files::readAll(path).value_or("");
    t.log.expectError(b.said);
    const eng::Object* star = t.world->findByName("Estrellas");
    const int reloads = watch->reloads();
    replaceIn(path, b.from, b.to);
    frames(90);
    // The same objects play on, under a panel naming the file and what is wrong with it.
    EXPECT_EQ(watch->reloads(), reloads);
    EXPECT_EQ(t.world->findByName("Estrellas"), star);
    EXPECT_NE(watch->shownError().find(b.said), std::string::npos) << watch->shownError();
    EXPECT_NE(watch->shownError().find("previous version plays on"), std::string::npos);
    const eng::Object* panel = shownPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->find("Panel/Message")->getBehaviour<eng::Text>()->text, watch->shownError());
    EXPECT_TRUE(t.log.saw(b.said));
    // Fixed, it loads, and the panel goes.
    std::ofstream(path) << good;
    EXPECT_LE(untilReloaded(), 1s);
    frames(1);
    EXPECT_FALSE(shownPanel());
    EXPECT_EQ(watch->shownError(), "");
  }
}

TEST_F(WatchedLevel, APrefabTheSceneNamesBeforeItExistsIsWatchedForUntilItComes) {
  t.log.expectError("Muro");
  replaceIn(file("scenes", "Level1.1"), "\"prefab\": \"Wall\"", "\"prefab\": \"Muro\"");
  frames(90);
  EXPECT_EQ(watch->reloads(), 0);
  EXPECT_NE(watch->shownError().find("Muro"), std::string::npos) << watch->shownError();
  // Made afterwards, with the scene left as it is, it is seen and the scene loads.
  fs::copy_file(file("prefabs", "Wall"), file("prefabs", "Muro"));
  EXPECT_LE(untilReloaded(), 1s);
  EXPECT_EQ(watch->shownError(), "");
}

TEST_F(WatchedLevel, AFileCaughtInTheMiddleOfAWriteIsReadOnceWhole) {
  const std::string path = file("scenes", "Level1.1");
  const std::string whole = eng::files::readAll(path).value_or("");
  std::string changed = whole;
  changed.replace(changed.find("\"name\": \"Muro1\""), 15, "\"name\": \"Muro9\"");
  std::ofstream(path) << changed.substr(0, changed.size() / 2);
  frames(20);  // a check sees the first half...
  std::ofstream(path) << changed;
  EXPECT_LE(untilReloaded(), 1s);  // ...and the reload reads the whole file
  EXPECT_TRUE(t.world->findByName("Muro9"));
  EXPECT_EQ(watch->shownError(), "");
  EXPECT_TRUE(t.log.errors().empty());
}

TEST_F(WatchedLevel, FollowsTheSceneTheGameMovesTo) {
  ASSERT_TRUE(t.world->loadSceneNow("Level1.2"));
  frames(1);
  EXPECT_EQ(watch->scene(), "Level1.2");
  replaceIn(file("scenes", "Level1.2"), "\"name\": \"Muro1\"", "\"name\": \"Muro9\"");
  EXPECT_LE(untilReloaded(), 1s);
  EXPECT_EQ(t.world->sceneName(), "Level1.2");
  EXPECT_TRUE(t.world->findByName("Muro9"));
}

// The game itself, headless, its output read as it comes.
class WatchingGame {
 public:
  WatchingGame(const std::vector<std::string>& args, const std::string& contentDir) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back("STARWISP_CONTENT_DIR=" + contentDir);
    std::vector<char*> argv{const_cast<char*>(GAME_EXECUTABLE)}, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    if (posix_spawn(&pid_, GAME_EXECUTABLE, &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    out_ = fds[0];
  }
  ~WatchingGame() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
  }
  // Reads the output until it holds `text` (true) or the game ends or a minute passes (false).
  bool waitFor(const std::string& text) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (output_.find(text, seen_) == std::string::npos) {
      pollfd p{out_, POLLIN, 0};
      if (std::chrono::steady_clock::now() > end || ::poll(&p, 1, 100) < 0) return false;
      if (!(p.revents & (POLLIN | POLLHUP))) continue;
      char buffer[4096];
      const ssize_t n = ::read(out_, buffer, sizeof buffer);
      if (n <= 0) return false;
      output_.append(buffer, static_cast<std::size_t>(n));
    }
    seen_ = output_.find(text, seen_) + text.size();
    return true;
  }
  int exitStatus() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  const std::string& output() const { return output_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string output_;
  std::size_t seen_ = 0;
};

TEST(WatchedGame, ReloadsTheSceneItPlaysWhenItsFileChangesAndSaysWhatTheCheckerSays) {
  testsupport::TempFolder folder;
  const std::string content = contentCopy(folder), level = content + "/scenes/Level1.1.json";
  const std::string good = eng::files::readAll(level).value_or("");
  WatchingGame game({"--headless", "--watch", "--scene", "Level1.1", "--frames", "100000000", "--data-dir",
                     folder.path() + "/data"},
                    content);
  ASSERT_TRUE(game.waitFor("watch: Level1.1 reloads when one of its")) << game.output();
  std::ofstream(level) << good.substr(0, good.size() / 2);
  ASSERT_TRUE(game.waitFor("Level1.1 not reloaded")) << game.output();
  EXPECT_NE(game.output().find("error: " + level + ": malformed JSON"), std::string::npos) << game.output();
  std::ofstream(level) << good;
  ASSERT_TRUE(game.waitFor("watch: Level1.1 reloaded")) << game.output();
}

TEST(WatchedGame, ARecordingOrAReplayIsRefused) {
  testsupport::TempFolder folder;
  for (const char* option : {"--record", "--replay"}) {
    WatchingGame game({"--headless", "--watch", option, folder.path() + "/run.replay"},
                      testsupport::projectContent());
    ASSERT_TRUE(game.waitFor(std::string("--watch cannot be used with ") + option)) << game.output();
    EXPECT_EQ(game.exitStatus(), 2);
  }
}

}  // namespace
