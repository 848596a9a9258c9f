// The game's command line, run as a player runs it: messages and exit status at start, --lang, and
// watching a replay without touching the player's own data folder.

#include "engine/core/files.hpp"
#include "engine/core/preferences.hpp"
#include "game/flow/flow_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <utility>

namespace {

struct GameRun {
  // Stays -1 when the pipe could not be opened, so a run that never started cannot pass for exit
  // status 0.
  int status = -1;
  std::string output;  // stdout and stderr
};

// Runs the game with `args` (and `env` before it), headless unless told otherwise, in the project
// folder.
GameRun game(const std::string& args, const std::string& env = {}, bool headless = true) {
  const std::string command =
      env + " '" GAME_EXECUTABLE "'" + (headless ? " --headless " : " ") + args + " 2>&1";
  GameRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class LaunchTest : public testing::Test {
 protected:
  // Every run within one test shares this folder, which is how a second launch finds what the
  // first one stored.
  void SetUp() override { data = flowtest::freshDir("data"); }
  std::string data;
};

TEST_F(LaunchTest, AnUnknownSceneIsNamedWithTheScenesThereAre) {
  const GameRun run = game("--frames 1 --data-dir '" + data + "' --scene Level9.9");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find("no scene named \"Level9.9\""), std::string::npos) << run.output;
  for (const char* scene : {"Inicio", "MenuPrincipal", "Level1.1", "GameOver"})
    EXPECT_NE(run.output.find(std::string("  ") + scene + "\n"), std::string::npos) << scene << "\n"
                                                                                    << run.output;
  // The physics sample is the engine's, not the game's: the game cannot run it.
  EXPECT_EQ(run.output.find("PhysicsSample"), std::string::npos) << run.output;
}

TEST_F(LaunchTest, TheEnvironmentMovesTheContentFolder) {
  const GameRun run = game("--frames 1 --data-dir '" + data + "'", "STARWISP_CONTENT_DIR='" + data + "'");
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.output.find(data + "/texts.json does not exist"), std::string::npos) << run.output;
}

TEST_F(LaunchTest, ARecordingIsAReplayFileOfTheGameAndPlaysBack) {
  const std::string file = data + "/run.replay";
  ASSERT_EQ(game("--frames 4 --data-dir '" + data + "' --record '" + file + "'").status, 0);
  const auto text = eng::files::readAll(file);
  ASSERT_TRUE(text);
  // The first line of every replay the game has written and shipped.
  EXPECT_EQ(text->rfind("starwisp-replay 1\nscreen 1080 1920\n", 0), 0u) << *text;
  const GameRun run = game("--data-dir '" + data + "' --replay '" + file + "'");
  EXPECT_EQ(run.status, 0) << run.output;
}

TEST_F(LaunchTest, AScreenshotThatCannotBeWrittenStopsTheStart) {
  const GameRun run =
      game("--frames 1 --data-dir '" + data + "' --screenshot '" + data + "/no/such/folder/shot.png'");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find("--screenshot: cannot write"), std::string::npos) << run.output;
}

TEST_F(LaunchTest, TheLanguageOptionIsTheSystemLanguageOfAFirstLaunchAndIsNeverStored) {
  ASSERT_EQ(game("--frames 5 --lang es --data-dir '" + data + "'").status, 0);
  EXPECT_EQ(eng::Preferences(data + "/preferences.json").getInt("idioma"), 1) << "a first launch stores it";
  // The same folder with the other language: the stored 1 from the Spanish launch has to survive.
  ASSERT_EQ(game("--frames 5 --lang en --data-dir '" + data + "'").status, 0);
  EXPECT_EQ(eng::Preferences(data + "/preferences.json").getInt("idioma"), 1) << "a later run only shows it";
}

TEST_F(LaunchTest, AReplayWithoutADataFolderLeavesThePlayersOwnAlone) {
  // The player's folder, reached through the environment as a desktop run would.
  ASSERT_EQ(game("--frames 5", "STARWISP_DATA_DIR='" + data + "'").status, 0);
  const auto prefsBefore = eng::files::readAll(data + "/preferences.json");
  const auto saveBefore = eng::files::readAll(data + "/save.dat");
  // Without this check two unreadable files would compare equal below, and the test would pass
  // without having compared anything.
  ASSERT_TRUE(prefsBefore && saveBefore);

  // The environment still points at the player's folder and no --data-dir is given, so only the
  // game's own choice of another folder can keep these files as they were.
  const GameRun run = game("--scene Level1.1 --replay '" PROJECT_CONTENT_DIR "/replays/world1.replay'",
                           "STARWISP_DATA_DIR='" + data + "'");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("fresh data folder"), std::string::npos) << run.output;
  EXPECT_EQ(eng::files::readAll(data + "/preferences.json"), prefsBefore);
  EXPECT_EQ(eng::files::readAll(data + "/save.dat"), saveBefore) << "the replay reached world 2 elsewhere";
}

// The width and height a PNG file's header gives, or 0 x 0 when there is no such file.
std::pair<std::uint32_t, std::uint32_t> pngSize(const std::string& path) {
  const auto bytes = eng::files::readAll(path, std::size_t{64} << 20);
  if (!bytes || bytes->size() < 24 || !bytes->starts_with("\x89PNG")) return {0, 0};
  auto be32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<std::uint8_t>((*bytes)[at + i]);
    return v;
  };
  return {be32(16), be32(20)};
}

TEST_F(LaunchTest, AReplayPlaysOnAScreenOfTheSizeItWasRecordedOn) {
  auto replayOf = [&](const std::string& name, const std::string& screen) {
    const std::string path = data + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (f) {
      std::fputs(
          ("starwisp-replay 1\nscreen " + screen + "\nframe-seconds 0.016666666666666666\nend 3\n").c_str(),
          f);
      std::fclose(f);
    }
    return path;
  };
  const std::string shot = data + "/shot.png";
  const struct {
    std::string replay;
    std::pair<std::uint32_t, std::uint32_t> picture;  // headless: the recorded screen
  } plays[] = {{replayOf("small.replay", "540 960"), {540, 960}},
               {replayOf("square.replay", "700 700"), {700, 700}},
               {PROJECT_CONTENT_DIR "/replays/world1.replay", {1080, 1920}}};
  for (const auto& p : plays) {
    const GameRun run =
        game("--frames 3 --data-dir '" + data + "' --replay '" + p.replay + "' --screenshot '" + shot + "'");
    EXPECT_EQ(run.status, 0) << p.replay << "\n" << run.output;
    EXPECT_EQ(run.output.find("warning"), std::string::npos) << run.output;
    EXPECT_EQ(pngSize(shot), p.picture) << p.replay;
  }
  // A screen no picture can be scaled from is refused before anything runs.
  const GameRun huge =
      game("--data-dir '" + data + "' --replay '" + replayOf("huge.replay", "9000 100") + "'");
  EXPECT_EQ(huge.status, 2) << huge.output;
  EXPECT_NE(huge.output.find(
                "huge.replay cannot be played as recorded: a 9000 x 100 screen is beyond what is shown"),
            std::string::npos)
      << huge.output;
  // In a window the picture is the window's, whatever the replay's screen (scaled to fit inside it).
  // What SDL's video and sound and D-Bus keep until the process ends is not the game's to free: the
  // sanitizer build's leak check is left out of this run.
  if (std::getenv("DISPLAY")) {
    const GameRun windowed = game(
        "--frames 3 --data-dir '" + data + "' --replay '" + plays[1].replay + "' --screenshot '" + shot + "'",
        "ASAN_OPTIONS=detect_leaks=0", false);
    EXPECT_EQ(windowed.status, 0) << windowed.output;
    EXPECT_EQ(pngSize(shot), (std::pair<std::uint32_t, std::uint32_t>{540, 960})) << windowed.output;
  }
}

}  // namespace
