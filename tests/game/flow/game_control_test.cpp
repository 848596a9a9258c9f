/*
 * Drives GameControl through a hand-built level and checks how it opens a scene, closes it and
 * loads the next. level() commits the parts with the transition children switched off, so a child
 * that is on shows which transition GameControl chose. Closings run over frames: the test itself
 * moves the scale or alpha that an animation would, and the load follows once the exact end value
 * is seen. Waits are measured in real time, which goes on while game time is stopped.
 */
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/CheckPause.hpp"
#include "game/flow/DataManager.hpp"
#include "game/flow/GameControl.hpp"
#include "game/flow/flow_fixture.hpp"
#include "game/hud/GameOverController.hpp"
#include "game/hud/TextoLevelController.hpp"
#include "game/hud/TiempoLevelController.hpp"

#include <gtest/gtest.h>

namespace {

using flowtest::FlowTest;

// A level scene built by hand: the saved state, the pause object, the stopwatch, the four
// transitions with their children switched off, and the GameControl.
class GameControlTest : public FlowTest {
 protected:
  // Pointers into the current world: resetWorld() ends them all, and a scene load ends those to
  // the old scene's objects, so tests ask the world afresh after a load. The four transitions have
  // no value until level() sets them.
  struct Scene {
    DataManager* data = nullptr;
    TiempoLevelController* tiempo = nullptr;
    GameControl* gc = nullptr;
    eng::Object *basicaInicio, *basicaFinal, *inicio, *final;
  };
  // The defaults describe a plain level with the basic transition, so a case names only what
  // differs.
  struct Authored {
    float index = 1;
    int tipo = 0;
    bool tutorial = false;
    bool died = false;
  };

  Scene level(Authored a) {
    Scene s;
    eng::Object& dm = make("DataManager");
    s.data = &dm.addComponent<DataManager>();
    // The DataManager joins first, since the death flag must be stored before GameControl is
    // committed and picks its opening by it.
    commit();
    s.data->AsignarMuerto(a.died);
    make("CheckPause").addComponent<CheckPause>();
    eng::Object& t = make("Tiempo");
    make("Texto", &t);
    s.tiempo = &t.addComponent<TiempoLevelController>();
    // The number in a child's name is its index for child(i). The full opening has three children
    // to switch on, the full closing two that come on one after the other.
    auto transition = [&](const char* name, int children) {
      eng::Object& o = make(name);
      for (int i = 0; i < children; ++i) make(name + std::to_string(i), &o, false);
      return &o;
    };
    s.basicaInicio = transition("BasicaInicio", 1);
    s.basicaFinal = transition("BasicaFinal", 1);
    s.inicio = transition("Inicio", 3);
    s.final = transition("Final", 2);
    eng::Object& g = make("GameControl");
    s.gc = &g.addComponent<GameControl>();
    s.gc->index = a.index;
    s.gc->tipoTransicionFinal = a.tipo;
    s.gc->CompruebaTutorial = a.tutorial;
    s.gc->levelName = "Destino";
    s.gc->transitionBasicaInicio = s.basicaInicio;
    s.gc->transitionBasicaFinal = s.basicaFinal;
    s.gc->transitionInicio = s.inicio;
    s.gc->transitionFinal = s.final;
    commit();
    return s;
  }
  // Reads the child's own switch, whatever the state of its parents.
  static bool on(eng::Object* parent, std::size_t i) { return parent->child(i)->activeSelf(); }
};

TEST_F(GameControlTest, OpeningsByKindAndDeath) {
  // A death turns the full and even an unknown kind into the basic opening. The menu and the
  // tutorial open as usual but never start the stopwatch, which is why their hold is 0.
  struct Case {
    const char* what;
    Authored authored;
    bool basicOpened, fullOpened;
    double hold;  // real seconds before the stopwatch runs; 0: never
  };
  const Case cases[] = {
      {"basic", {.tipo = 0}, true, false, 0.5},
      {"full", {.tipo = 1}, false, true, 2.1},
      {"full after a death", {.tipo = 1, .died = true}, true, false, 0.5},
      {"unknown kind", {.tipo = 5}, false, false, 0},
      {"unknown kind after a death", {.tipo = 5, .died = true}, true, false, 0.5},
      {"menu", {.index = 0, .tipo = 0}, true, false, 0},
      {"tutorial", {.tipo = 0, .tutorial = true}, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetWorld();
    Scene s = level(c.authored);
    EXPECT_EQ(on(s.basicaInicio, 0), c.basicOpened);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(on(s.inicio, i), c.fullOpened);
    EXPECT_FALSE(s.data->DevuelveMuerto()) << "the death flag is cleared by the opening";
    if (c.hold > 0) {
      // Two looks bracket the hold: for 2.1 seconds the stopwatch is still stopped at 2.05 and
      // running by 2.15. The 3 seconds used for cases without a hold outlast the longest one.
      realSeconds(c.hold - 0.05);
      EXPECT_FALSE(s.tiempo->DevuelveTiempoIniciado());
      realSeconds(0.1);
      EXPECT_TRUE(s.tiempo->DevuelveTiempoIniciado());
    } else {
      realSeconds(3);
      EXPECT_FALSE(s.tiempo->DevuelveTiempoIniciado());
    }
  }
}

TEST_F(GameControlTest, TheHoldRunsOnRealTimeWhileGameTimeIsStopped) {
  Scene s = level({.tipo = 0});
  // Time stops after the opening has begun; a hold counted in game time would then never end.
  world().time().setTimeScale(0);
  realSeconds(0.6);
  EXPECT_TRUE(s.tiempo->DevuelveTiempoIniciado());
}

TEST_F(GameControlTest, FullClosingFollowsTheShapeScaleThenRests) {
  Scene s = level({.tipo = 1});
  s.gc->SiguienteLevelName = "Destino";
  s.gc->SiguienteNivel();
  eng::Object* shape = s.final->child(0);
  EXPECT_TRUE(shape->activeSelf());
  EXPECT_FALSE(on(s.final, 1));
  // The authored animation shrinks the shape from 3 to exactly 1; this test plays that part.
  for (float x : {3.0f, 2.0f, 1.6f}) {
    shape->setLocalScale({x, 1, 1});
    frames(1);
    EXPECT_FALSE(on(s.final, 1)) << x;
  }
  // 1.6 was still too large, and 1.5 is small enough to switch on the second child. The value is
  // exact in a float, so no rounding blurs the edge.
  shape->setLocalScale({1.5f, 1, 1});
  frames(1);
  EXPECT_TRUE(on(s.final, 1));
  shape->setLocalScale({1.0001f, 1, 1});
  realSeconds(1);
  EXPECT_NE(world().sceneName(), "Destino") << "only exactly 1 ends the closing";
  shape->setLocalScale({1, 1, 1});
  // One frame lets GameControl see the exact 1 and begin its rest of about half a second. Game
  // time stops only then, so the looks at 0.45 and 0.55 seconds also show that the rest runs on
  // real time.
  frames(1);
  world().time().setTimeScale(0);
  realSeconds(0.45);
  EXPECT_NE(world().sceneName(), "Destino");
  realSeconds(0.1);
  EXPECT_EQ(world().sceneName(), "Destino");
  EXPECT_NE(world().findByName("DestinoRoot"), nullptr);
  EXPECT_NE(world().findByType<DataManager>(), nullptr) << "the saved state outlives the scene";
}

TEST_F(GameControlTest, RestartsUseTheBasicClosing) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*restart)(GameControl&);
  };
  const Case cases[] = {
      {"ReiniciarNivel", [](GameControl& gc) { gc.ReiniciarNivel(); }},
      {"GameOverController",
       [](GameControl& gc) { gc.object().addComponent<GameOverController>().IniciarGameOver(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetWorld();
    // Starting from kind 1 makes the switch to 0 visible: with the kind unchanged, the full
    // closing would run instead.
    Scene s = level({.tipo = 1});
    c.restart(*s.gc);
    EXPECT_EQ(s.gc->tipoTransicionFinal, 0);
    EXPECT_TRUE(on(s.basicaFinal, 0));
    EXPECT_FALSE(on(s.final, 0));
  }
}

TEST_F(GameControlTest, RestartWithTimeWaitsRealSecondsEvenWhilePaused) {
  Scene s = level({.tipo = 1});
  // PausarJuego() stops game time, so only a wait on real seconds can end. The kind must stay 1
  // during the wait and turn 0 with the restart itself.
  CheckPause::instance()->PausarJuego();
  s.gc->ReiniciarNivelConTiempo(1);
  realSeconds(0.95);
  EXPECT_FALSE(on(s.basicaFinal, 0));
  EXPECT_EQ(s.gc->tipoTransicionFinal, 1);
  realSeconds(0.1);
  EXPECT_TRUE(on(s.basicaFinal, 0));
  EXPECT_EQ(s.gc->tipoTransicionFinal, 0);
}

TEST_F(GameControlTest, AnUnknownKindMakesEveryClosingANoOp) {
  Scene s = level({.tipo = 3});
  // The target name is still set with kind 3, but no closing starts, so no load follows.
  s.gc->VolverMenu();
  EXPECT_EQ(s.gc->levelName, "MenuPrincipal");
  realSeconds(2);
  EXPECT_FALSE(on(s.basicaFinal, 0));
  EXPECT_FALSE(on(s.final, 0));
}

TEST_F(GameControlTest, SceneChangesNameTheirTarget) {
  // Kind 3 starts no closing, so the calls can follow one another without a scene load ending the
  // GameControl in between.
  Scene s = level({.tipo = 3});
  s.gc->primerLevel = "Level1.1";
  s.gc->SiguienteLevelName = "Level1.2";
  s.gc->ReiniciarMundo();
  EXPECT_EQ(s.gc->levelName, "Level1.1");
  s.gc->SiguienteNivel();
  EXPECT_EQ(s.gc->levelName, "Level1.2");
  s.gc->CargarGameOver();
  EXPECT_EQ(s.gc->levelName, "GameOver");
  s.gc->CargarNivel("MenuOpciones");
  EXPECT_EQ(s.gc->levelName, "MenuOpciones");
}

TEST(GameControlLabel, PlainDecimalWithoutTrailingZeros) {
  // Whole numbers are written without a decimal point, and a plain 0 is still printed; 2.5 keeps
  // its one decimal.
  EXPECT_EQ(GameControl::levelLabel(3), "Level 3");
  EXPECT_EQ(GameControl::levelLabel(2.5f), "Level 2.5");
  EXPECT_EQ(GameControl::levelLabel(0), "Level 0");
  EXPECT_EQ(GameControl::levelLabel(12), "Level 12");
}

TEST_F(GameControlTest, PauseStopsAndRestartsGameTime) {
  make("CheckPause").addComponent<CheckPause>();
  commit();
  CheckPause& p = *CheckPause::instance();
  p.PausarJuego();
  EXPECT_TRUE(p.juegoPausado);
  const double before = world().time().gameTime();
  frames(5);
  // Exact equality is right here because stopped frames add nothing at all to game time.
  EXPECT_EQ(world().time().gameTime(), before);
  p.RenaudarJuego();
  EXPECT_FALSE(p.juegoPausado);
  frames(1);
  EXPECT_GT(world().time().gameTime(), before);
}

}  // namespace

namespace {

TEST_F(GameControlTest, BasicClosingLoadsWhenTheFadeIsExactlyOpaque) {
  Scene s = level({.tipo = 0});
  eng::Object* fade = s.basicaFinal->child(0);
  auto& image = fade->addComponent<eng::Image>();
  // The test plays the fade by hand. Alpha starts at 0 so that the closing cannot end at once, and
  // 0.999 must not load the scene even when held for a full second.
  image.color.a = 0;
  s.gc->ReiniciarNivel();
  EXPECT_TRUE(fade->activeSelf());
  image.color.a = 0.999f;
  realSeconds(1);
  EXPECT_NE(world().sceneName(), "Destino");
  image.color.a = 1;
  frames(1);
  EXPECT_EQ(world().sceneName(), "Destino");
}

TEST_F(GameControlTest, WritesTheLevelLabelOfTheHud) {
  eng::Object& hud = make("CanvasHud");
  make("Tiempo", &hud);
  eng::Object& group = make("Nivel", &hud);
  auto& label = make("Texto", &group).addComponent<eng::Text>();
  auto& part = make("Parte", &group).addComponent<eng::Text>();
  // The placeholder shows that the text really is overwritten: parte 2 of numeroPartes 3 becomes
  // "2/3". The test hands GameControl no pointer to the level label either.
  part.text = "authored";
  part.object().addComponent<TextoLevelController>();
  commit();
  Scene s = level({.index = 2.5f, .tipo = 0});
  s.gc->parte = 2;
  s.gc->numeroPartes = 3;
  frames(1);
  EXPECT_EQ(label.text, "Level 2.5");
  EXPECT_EQ(part.text, "2/3");
}

}  // namespace

namespace {

using flowtest::LogCapture;

TEST_F(GameControlTest, AMissingSceneIsNamedAndLeadsBackToTheMenu) {
  struct Case {
    const char* what;
    const char* target;
    const char* lands;  // the scene open afterwards
  };
  const Case cases[] = {
      {"a missing next part", "Level9.9", "MenuPrincipal"},
      {"a scene that exists", "Destino", "Destino"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetWorld();
    // Takes the place of the fixture's log for one round and hands the sink back when the round
    // ends, so said() sees the lines of this case only.
    LogCapture log;
    Scene s = level({.tipo = 0});
    auto& image = s.basicaFinal->child(0)->addComponent<eng::Image>();
    s.gc->SiguienteLevelName = c.target;
    s.gc->SiguienteNivel();
    image.color.a = 1;
    // The first frame sees the opaque fade; the second leaves room for the menu to open after a
    // failed load.
    frames(2);
    EXPECT_EQ(world().sceneName(), c.lands);
    // The std::string makes this a comparison of text, not of pointers. The log line is expected
    // exactly when the scene reached differs from the target: for "Level9.9", not for "Destino".
    EXPECT_EQ(log.said(std::string("cannot load \"") + c.target), c.lands != std::string(c.target));
  }
}

}  // namespace
