// The level complete screen's texts and the tutorial hints, as they fill themselves when first shown.

#include "engine/ui/text.hpp"
#include "game/flow/DataManager.hpp"
#include "game/flow/GameControl.hpp"
#include "game/flow/LocalizationGame.hpp"
#include "game/flow/flow_fixture.hpp"
#include "game/hud/IntentosLevelComplete.hpp"
#include "game/hud/LevelCompleteController.hpp"
#include "game/hud/TextoLevelLevelComplete.hpp"
#include "game/hud/TiempoLevelComplete.hpp"
#include "game/hud/TiempoLevelController.hpp"
#include "game/hud/TutorialDash.hpp"
#include "game/hud/TutorialInterruptores.hpp"
#include "game/hud/TutorialInterruptoresColor.hpp"
#include "game/hud/TutorialMoverse.hpp"

#include <gtest/gtest.h>

namespace {

using flowtest::FlowTest;

// Builds small scenes by hand around texts that start as "authored", so a text that was filled can
// be told from one left alone. A test sets up the sources (attempts, clock, world number,
// language), commits the objects, runs frames and reads the texts. The order matters: the sources
// must hold their values before the frame in which the texts fill themselves.
class ScreenTextsTest : public FlowTest {
 protected:
  ScreenTextsTest() : FlowTest(PROJECT_CONTENT_DIR) {}
  // The language is set through a static call, so it can outlast the test's world; without this
  // the Spanish of the last test could reach whichever test runs next.
  void TearDown() override { LocalizationGame::setEnglish(); }

  // Puts a Text and the component `T` under test on one object, the Text first and with its marker
  // already in place. The returned reference stays good only as long as that object lives.
  template <class T>
  eng::Text& textWith(const char* name, eng::Object* parent, bool active) {
    eng::Object& o = make(name, parent, active);
    auto& text = o.addComponent<eng::Text>();
    text.text = "authored";
    o.addComponent<T>();
    return text;
  }
};

TEST_F(ScreenTextsTest, TheScreenFillsItsTextsWhenItOpens) {
  eng::Object& dm = make("DataManager");
  auto& data = dm.addComponent<DataManager>();
  eng::Object& g = make("GameControl");
  auto& gc = g.addComponent<GameControl>();
  gc.worldNumber = 3;
  gc.index = 1;
  gc.tipoTransicionFinal = 3;
  eng::Object& t = make("Tiempo");
  make("Texto", &t).addComponent<eng::Text>();
  auto& tiempo = t.addComponent<TiempoLevelController>();
  eng::Object& screen = make("CanvasLevelComplete");
  eng::Object& title = make("Titulo", &screen, false);
  title.addComponent<LevelCompleteController>();
  // Added before the text, so that the text is child 1 of the title; the language test below
  // builds the title in the same order.
  make("Cinta", &title);
  auto& titleText = make("Texto", &title).addComponent<eng::Text>();
  eng::Text& world = textWith<TextoLevelLevelComplete>("Mundo", &screen, false);
  eng::Text& clock = textWith<TiempoLevelComplete>("Tiempo", &screen, false);
  eng::Text& attempts = textWith<IntentosLevelComplete>("Intentos", &screen, false);
  commit();
  // Two attempts are added and the screen is expected to show "x3", one more than was added.
  data.SumarIntentos(2);
  // 65.07 seconds are 1 minute, 5 seconds and 7 hundredths, hence "01:05.07" below. The clock is
  // stopped straight after, so the frames that follow cannot add to it.
  tiempo.avanzar(65.07f);
  tiempo.PararTiempo();
  frames(3);
  EXPECT_EQ(world.text, "authored") << "nothing is filled before the screen shows";

  // Activating the direct children stands for the screen opening. A single frame afterwards must
  // be enough for all four texts to be filled.
  for (std::size_t i = 0; i < screen.childCount(); ++i) screen.child(i)->setActive(true);
  frames(1);
  EXPECT_EQ(titleText.text, "World completed!");
  EXPECT_EQ(world.text, "WORLD 3");
  EXPECT_EQ(clock.text, "01:05.07");
  EXPECT_EQ(attempts.text, "x3");
}

// No DataManager, GameControl or clock exists here, and the texts are active from the start, so
// their components do get to run and have to cope with finding nothing.
TEST_F(ScreenTextsTest, WithoutTheirSourcesTheTextsKeepTheirAuthoredContent) {
  eng::Text& world = textWith<TextoLevelLevelComplete>("Mundo", nullptr, true);
  eng::Text& clock = textWith<TiempoLevelComplete>("Tiempo", nullptr, true);
  eng::Text& attempts = textWith<IntentosLevelComplete>("Intentos", nullptr, true);
  commit();
  frames(1);
  EXPECT_EQ(world.text, "authored");
  EXPECT_EQ(clock.text, "authored");
  EXPECT_EQ(attempts.text, "authored");
}

TEST_F(ScreenTextsTest, HintsAndTitleFollowTheInterfaceLanguage) {
  world().preferences().setInt("idioma", 1);
  make("DataManager").addComponent<DataManager>();
  // A commit of its own, so the DataManager and the stored language are in place before the first
  // hint exists; the hints and the title come in with the second commit.
  commit();
  eng::Text& moverse = textWith<TutorialMoverse>("Tutorial", nullptr, true);
  eng::Text& dash = textWith<TutorialDash>("TutorialDash", nullptr, true);
  eng::Text& puertas = textWith<TutorialInterruptores>("TutorialInterruptor", nullptr, true);
  eng::Text& portales = textWith<TutorialInterruptoresColor>("TutorialInterruptorColor", nullptr, true);
  eng::Object& title = make("Titulo");
  title.addComponent<LevelCompleteController>();
  make("Cinta", &title);
  auto& titleText = make("Texto", &title).addComponent<eng::Text>();
  commit();
  frames(1);
  EXPECT_EQ(moverse.text, "Toca para moverte");
  EXPECT_EQ(dash.text, "Desliza para sprint");
  EXPECT_EQ(puertas.text, "Úsalo para abrir las puertas");
  EXPECT_EQ(portales.text, "Cambia los portales activos");
  EXPECT_EQ(titleText.text, "Mundo completado!");
}

}  // namespace
