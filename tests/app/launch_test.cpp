// The game's command line, run as a player runs it: messages and exit status at start, --lang, and
// watching a replay without touching the player's own data folder.

#include "engine/core/files.hpp"
#include "engine/core/preferences.hpp"
#include "game/flow/flow_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct GameRun {
  int status = -1;
  std::string output;  // stdout and stderr
};

// Runs the game with `args` (and `env` before it), headless, in the project folder.
GameRun game(const std::string& args, const std::string& env = {}) {
  const std::string command = env + " '" GAME_EXECUTABLE "' --headless " + args + " 2>&1";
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
  ASSERT_EQ(game("--frames 5 --lang en --data-dir '" + data + "'").status, 0);
  EXPECT_EQ(eng::Preferences(data + "/preferences.json").getInt("idioma"), 1) << "a later run only shows it";
}

TEST_F(LaunchTest, AReplayWithoutADataFolderLeavesThePlayersOwnAlone) {
  // The player's folder, reached through the environment as a desktop run would.
  ASSERT_EQ(game("--frames 5", "STARWISP_DATA_DIR='" + data + "'").status, 0);
  const auto prefsBefore = eng::files::readAll(data + "/preferences.json");
  const auto saveBefore = eng::files::readAll(data + "/save.dat");
  ASSERT_TRUE(prefsBefore && saveBefore);

  const GameRun run = game("--scene Level1.1 --replay '" PROJECT_CONTENT_DIR "/replays/world1.replay'",
                           "STARWISP_DATA_DIR='" + data + "'");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("fresh data folder"), std::string::npos) << run.output;
  EXPECT_EQ(eng::files::readAll(data + "/preferences.json"), prefsBefore);
  EXPECT_EQ(eng::files::readAll(data + "/save.dat"), saveBefore) << "the replay reached world 2 elsewhere";
}

TEST_F(LaunchTest, AReplayOfAnotherScreenSizeIsWarnedAbout) {
  const std::string other = data + "/small.replay";
  std::FILE* f = std::fopen(other.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("starwisp-replay 1\nscreen 540 960\nframe-seconds 0.016666666666666666\nend 3\n", f);
  std::fclose(f);
  const struct {
    std::string replay;
    bool warned;
  } cases[] = {{other, true}, {PROJECT_CONTENT_DIR "/replays/world1.replay", false}};
  for (const auto& c : cases) {
    const GameRun run = game("--frames 3 --data-dir '" + data + "' --replay '" + c.replay + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("was recorded on a 540 x 960 screen and this one is 1080 x 1920") !=
                  std::string::npos,
              c.warned)
        << run.output;
  }
}

}  // namespace
