// The rate prompt after world 2 (the level complete screen's next button opens it until the game
// has been rated) and the end-of-game scene.

#include "engine/anim/animator.hpp"
#include "engine/core/files.hpp"
#include "engine/ui/text.hpp"
#include "game/audio/AudioEscenarioController.hpp"
#include "game/flow/DataManager.hpp"
#include "game/flow/GameData.hpp"
#include "game/flow/LocalizationGame.hpp"
#include "game/menus/BotonController.hpp"
#include "game/menus/screen_fixture.hpp"
#include "game/player/PlayerController.hpp"

#include <gtest/gtest.h>

namespace {

class RateTest : public screentest::ScreenTest {
 protected:
  // World 2 finished: its level complete screen with the next button ready.
  void finishWorld2(bool rated) {
    // The save must be on disk before the level loads, so that the scene starts from a record with
    // world 2 finished and the wanted rated flag.
    ASSERT_TRUE(eng::files::writeAtomically(dataDir + "/save.dat", GameData(2, rated).serialize()));
    load("Level2.3");
    // The player may not exist in the first frames, hence the null check before its flags are
    // read. Completion is set only once play has really begun and is not paused.
    ASSERT_TRUE(until([&] {
      auto* p = world().findByType<PlayerController>();
      return p && p->started() && !p->DevuelvePausado();
    }));
    // Setting the flag directly replaces playing the level through; the wait below then covers the
    // time the next button needs to become visible.
    world().findByType<PlayerController>()->AsignarNivelCompletado(true);
    ASSERT_TRUE(until([&] {
      eng::Object* b = world().findByName("BotonSiguiente");
      return b && b->getBehaviour<BotonController>()->DevuelveVisible();
    }));
  }
  // Goes through named(), so a missing canvas is reported as a failure, whereas asking() treats it
  // as a plain "no".
  eng::Object& panel() { return *named("CanvasRate").child(1); }
  bool asking() {
    eng::Object* rate = world().findByName("CanvasRate");
    return rate && rate->child(1)->activeSelf() &&
           rate->child(1)->getBehaviour<eng::Animator>()->getBool("Iniciar");
  }
  // Reads the file back from disk, so a flag set only in memory does not count. A missing file or
  // a record that fails to deserialize also gives false.
  bool savedRated() {
    std::string error;
    const auto bytes = eng::files::readAll(dataDir + "/save.dat");
    const auto record = bytes ? GameData::deserialize(*bytes, error) : std::nullopt;
    return record && record->_rateMostrado;
  }
};

TEST_F(RateTest, AfterWorld2TheNextButtonAsksForARatingUntilTheGameIsRated) {
  for (bool rated : {true, false}) {
    SCOPED_TRACE(rated ? "rated before" : "never rated");
    resetWorld();
    // Each case gets its own folder, so the save written for the rated case cannot reach the
    // unrated one.
    dataDir = flowtest::freshDir(rated ? "rated" : "not");
    finishWorld2(rated);
    tap("BotonSiguiente");
    if (rated) {
      EXPECT_TRUE(until([&] { return sceneIs("Level3.1"); })) << "straight on";
      continue;
    }
    ASSERT_TRUE(asking());
    seconds(2);
    // load() resets the list to one entry and frame() appends each scene change, so a single entry
    // after two seconds means nothing else was loaded.
    EXPECT_EQ(scenes, (std::vector<std::string>{"Level2.3"})) << "the prompt holds the way on";
    EXPECT_EQ(panel().child(2)->getBehaviour<eng::Text>()->text, "We need your help!");
    tap("BotonContinuar");
    EXPECT_FALSE(panel().getBehaviour<eng::Animator>()->getBool("Iniciar")) << "the panel goes away";
    EXPECT_TRUE(until([&] { return sceneIs("Level3.1"); }));
    EXPECT_FALSE(savedRated()) << "OK leaves the flag alone";
  }
}

TEST_F(RateTest, RatingOpensTheStoreSavesAtOnceAndThanksASecondLater) {
  finishWorld2(false);
  tap("BotonSiguiente");
  ASSERT_TRUE(asking());
  seconds(0.5);
  tap("BotonRate");
  tap("BotonRate");
  EXPECT_EQ(backend.openedUrls(), (std::vector<std::string>{"market://details?id=studio.starwisp.game"}))
      << "once: the button has fired";
  EXPECT_TRUE(savedRated());
  // The frames of the second tap count towards the second as well, so this check falls slightly
  // after 0.9 s and the next one slightly after 1.1 s, on either side of the switch.
  seconds(0.9);
  EXPECT_NE(world().findByName("BotonRate"), nullptr) << "the request stays for a real second";
  seconds(0.2);
  EXPECT_EQ(world().findByName("BotonRate"), nullptr);
  EXPECT_TRUE(panel().child(4)->activeSelf()) << "the thanks";
  EXPECT_TRUE(panel().child(6)->activeSelf()) << "the remaining OK button";
  EXPECT_FALSE(panel().child(5)->activeSelf());
  EXPECT_EQ(scenes, (std::vector<std::string>{"Level2.3"})) << "rating does not go on by itself";
  tap("BotonContinuar");
  // The button must still be found after the first tap, or named() fails the test; the exact scene
  // list then shows that two taps load the level once.
  tap("BotonContinuar");
  EXPECT_TRUE(until([&] { return sceneIs("Level3.1"); }));
  EXPECT_EQ(scenes, (std::vector<std::string>{"Level2.3", "Level3.1"}));
}

class EndOfGameTest : public screentest::ScreenTest {};

TEST_F(EndOfGameTest, ThanksThePlayerInEitherLanguageAndLeadsBackToTheMenu) {
  struct Case {
    int idioma;
    const char* first;
    const char* second;
  };
  for (const Case& c : {Case{0, "Thanks for playing!", "More levels coming very soon!"},
                        Case{1, "Gracias por jugar!", "Hay más niveles en camino"}}) {
    SCOPED_TRACE(c.first);
    resetWorld();
    dataDir = flowtest::freshDir(std::to_string(c.idioma));
    // The language is stored before the scene loads, because the lines are checked only two frames
    // later.
    world().preferences().setInt("idioma", c.idioma);
    load("GameOver");
    frames(2);
    EXPECT_EQ(named("Linea1").getBehaviour<eng::Text>()->text, c.first);
    EXPECT_EQ(named("Linea2").getBehaviour<eng::Text>()->text, c.second);
  }
  // Continues in the world of the last loop case, with GameOver still loaded; a reference taken
  // before a resetWorld() would belong to an earlier world.
  auto& menu = *named("BotonVolverMenu").getBehaviour<BotonController>();
  ASSERT_TRUE(until([&] { return menu.DevuelveVisible(); })) << "the button fades in";
  auto* music = world().findByType<AudioEscenarioController>()->musica();
  // Held as its own string, so a later clip change cannot alter the value compared against.
  const std::string song = music->clip();
  tap("BotonVolverMenu");
  EXPECT_EQ(music->clip(), song) << "the end screen leaves the music playing";
  tap("BotonVolverMenu");
  ASSERT_TRUE(until([&] { return sceneIs("MenuPrincipal"); }));
  // Leaves time for a second load caused by the repeated tap to show up in the list.
  seconds(2);
  EXPECT_EQ(scenes, (std::vector<std::string>{"GameOver", "MenuPrincipal"}));
}

}  // namespace
