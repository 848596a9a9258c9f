// The main menu: the picture of the world reached, "Tap to play" into the first part of that world
// (or the end scene while the world has no levels yet), and the options button.

#include "engine/core/files.hpp"
#include "game/audio/AudioEscenarioController.hpp"
#include "game/flow/DataManager.hpp"
#include "game/flow/GameData.hpp"
#include "game/menus/BotonComenzarController.hpp"
#include "game/menus/screen_fixture.hpp"

#include <gtest/gtest.h>

namespace {

class MainMenuTest : public screentest::ScreenTest {
 protected:
  // A save file holding `world`, as an earlier run left it.
  void saved(int world) {
    ASSERT_TRUE(eng::files::writeAtomically(dataDir + "/save.dat", GameData(world, false).serialize()));
  }
  int shownPicture() {
    eng::Object& pictures = named("Mundos");
    int shown = -1;
    for (std::size_t i = 0; i < pictures.childCount(); ++i)
      if (pictures.child(i)->activeSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
    return shown;
  }
};

TEST_F(MainMenuTest, TapToPlayStartsTheWorldReached) {
  struct Case {
    int world;
    int picture;
    const char* scene;  // where the tap leads
  };
  const Case cases[] = {
      {1, 0, "Level1.1"}, {2, 1, "Level2.1"}, {3, 2, "Level3.1"},
      {4, 3, "Level4.1"}, {7, 6, "Level6.1"},  // the game is over: world 6 again
      {9, 6, "Level6.1"},                      // a save past the end reads as the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("world " + std::to_string(c.world));
    resetWorld();
    dataDir = flowtest::freshDir(std::to_string(c.world));
    saved(c.world);
    load("MenuPrincipal");
    frames(2);
    EXPECT_EQ(shownPicture(), c.picture);
    EXPECT_TRUE(world().findByType<AudioEscenarioController>()->musica()->isPlaying()) << "the menu song";
    tap("BotonComenzar");
    EXPECT_EQ(world().findByType<AudioEscenarioController>()->musica()->clip(), "") << "the menu song stops";
    EXPECT_TRUE(until([&] { return sceneIs(c.scene); })) << "in " << world().sceneName();
  }
}

TEST_F(MainMenuTest, TheNameOfTheFirstSceneOfEachWorld) {
  const std::pair<int, const char*> rows[] = {
      {0, ""}, {1, "Level1.1"}, {3, "Level3.1"}, {6, "Level6.1"}, {7, "Level6.1"}, {8, ""}, {-1, ""}};
  for (const auto& row : rows)
    EXPECT_EQ(BotonComenzarController::escenaDelMundo(row.first), row.second) << row.first;
}

TEST_F(MainMenuTest, AQuickDoubleTapLoadsOnceAndTheOptionsButtonOpensTheOptions) {
  load("MenuPrincipal");
  frames(2);
  backend.pressBack();
  seconds(2);
  EXPECT_EQ(scenes, (std::vector<std::string>{"MenuPrincipal"})) << "Esc does nothing in the main menu";
  tap("BotonComenzar");
  tap("BotonComenzar");
  ASSERT_TRUE(until([&] { return sceneIs("Level1.1"); }));
  seconds(3);
  EXPECT_EQ(scenes, (std::vector<std::string>{"MenuPrincipal", "Level1.1"}));

  resetWorld();
  load("MenuPrincipal");
  frames(2);
  tap("BotonOpciones");
  tap("BotonComenzar");
  ASSERT_TRUE(until([&] { return sceneIs("MenuOpciones"); }));
  seconds(2);
  EXPECT_EQ(scenes, (std::vector<std::string>{"MenuPrincipal", "MenuOpciones"}))
      << "the options closing wins; \"Tap to play\" behind the options button does not fire";
}

}  // namespace
