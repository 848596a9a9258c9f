// The flow over the game's own prefabs: the transitions' authored animations, the HUD, the level
// complete screen and its next button, as a level scene holds them.

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/CheckPause.hpp"
#include "game/flow/DataManager.hpp"
#include "game/flow/GameControl.hpp"
#include "game/flow/flow_fixture.hpp"
#include "game/hud/BotonSiguienteController.hpp"
#include "game/hud/TiempoLevelController.hpp"

#include <gtest/gtest.h>

namespace {

// Uses the project's own content folder in place of the fixture scenes, so the timings below are
// those of the authored animations.
class LevelFlowTest : public flowtest::FlowTest {
 protected:
  LevelFlowTest() : FlowTest(PROJECT_CONTENT_DIR) {}

  eng::Object& prefab(const char* name) {
    eng::Object* o = world().instantiate(eng::Template{name, {}}, {0, 0});
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  // The objects of a level scene, in the order a scene file lists them.
  GameControl& level() {
    data = prefab("DataManager").getBehaviour<DataManager>();
    prefab("CheckPause");
    hud = &prefab("CanvasHud");
    GameControl* gc = prefab("GameControl").getBehaviour<GameControl>();
    // Both names lead to "Sample". The world here is built from prefabs, not loaded, so
    // sceneName() becomes "Sample" only when a transition has really loaded the scene.
    gc->levelName = gc->SiguienteLevelName = "Sample";
    return *gc;
  }
  std::string hudText(const char* path) { return hud->find(path)->getBehaviour<eng::Text>()->text; }

  DataManager* data = nullptr;
  eng::Object* hud = nullptr;
};

TEST_F(LevelFlowTest, OpensHoldsAndReleasesALevel) {
  GameControl& gc = level();
  auto* tiempo = world().findByType<TiempoLevelController>();
  eng::Object* fade = gc.transitionBasicaInicio->child(0);
  EXPECT_TRUE(fade->activeSelf());
  frames(1);
  EXPECT_EQ(hudText("Nivel/TextoNivel"), "Level 1");
  EXPECT_EQ(hudText("Nivel/TextoParte"), "1/1");
  // Together with the next wait this brackets the start of the clock: not yet running after about
  // 0.45 s, running after about 0.55 s.
  realSeconds(0.45);
  EXPECT_FALSE(tiempo->DevuelveTiempoIniciado());
  realSeconds(0.1);
  EXPECT_TRUE(tiempo->DevuelveTiempoIniciado());
  EXPECT_FALSE(fade->activeSelf()) << "the opening fade is out of the way once the level runs";
  realSeconds(1);
  // Only the whole seconds are compared, since the digits after them depend on the frame in which
  // the clock started.
  EXPECT_EQ(hudText("Tiempo/TextoTiempo").substr(0, 3), "01.");
  EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

TEST_F(LevelFlowTest, ClosingsRunOnTheirAnimationsAlsoWhilePaused) {
  struct Case {
    const char* what;
    int kind;
    double atLeast, atMost;  // real seconds from the request to the load
  };
  // The bounds are real seconds: the basic fade must load its scene between 0.3 and 0.45 s after
  // the request, the full shape between 1.15 and 1.35 s.
  for (const Case& c : {Case{"basic fade", 0, 0.3, 0.45}, Case{"full shape", 1, 1.15, 1.35}}) {
    SCOPED_TRACE(c.what);
    resetWorld();
    GameControl& gc = level();
    frames(2);
    // Paused before the closing is asked for; realSeconds() counts real time, so a closing tied to
    // paused game time would never reach the load.
    CheckPause::instance()->PausarJuego();
    gc.tipoTransicionFinal = c.kind;
    gc.SiguienteNivel();
    realSeconds(c.atLeast);
    EXPECT_NE(world().sceneName(), "Sample");
    realSeconds(c.atMost - c.atLeast);
    EXPECT_EQ(world().sceneName(), "Sample");
    EXPECT_NE(world().findByType<DataManager>(), nullptr);
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
  }
}

class LevelCompleteFlowTest : public LevelFlowTest {
 protected:
  // What the player's completion does: children 0 and 1, the stars, child 2, then 3 to 5.
  void openScreen() {
    screen = &prefab("CanvasLevelComplete");
    // The children are opened by index, so their order in the prefab matters: child 1 carries the
    // stars' animator and child 5 the next button.
    for (std::size_t i : {0u, 1u}) screen->child(i)->setActive(true);
    realSeconds(0.5);
    screen->child(1)->getBehaviour<eng::Animator>()->setTrigger("IniciarEstrellas");
    realSeconds(1);
    screen->child(2)->setActive(true);
    realSeconds(0.25);
    for (std::size_t i : {3u, 4u, 5u}) screen->child(i)->setActive(true);
    frames(1);
  }
  std::string text(const char* path) {
    const eng::Object* o = screen->find(path);
    return o->getBehaviour<eng::Text>()->text;
  }
  // Press and release each get a frame of their own; set within one frame, the press would be
  // overwritten before the game could see it.
  void tap(eng::Vec2 at) {
    backend.setPointer(true, at);
    frames(1);
    backend.setPointer(false, at);
    frames(1);
  }
  // Where the pointer has to be to hit the next button of the prefab.
  static constexpr eng::Vec2 kNextButton{540, 320};
  eng::Object* screen = nullptr;
};

TEST_F(LevelCompleteFlowTest, ShowsTheWorldsResultAndLeadsOn) {
  GameControl& gc = level();
  auto* tiempo = world().findByType<TiempoLevelController>();
  // Past the opening, which ends before 0.55 s, so the clock is already running when time is added
  // to it.
  realSeconds(0.6);
  data->SumarIntentos(2);
  // Adds to what the clock has run since the opening: 42.31 and about a tenth of a second show as
  // 00:42.4. The last digit depends on the frames and is left out of the check.
  tiempo->avanzar(42.31f);
  tiempo->PararTiempo();
  // Any value but 0 will do; the tap below must bring it back to 0, as it must bring the attempts
  // from 3 to 1.
  data->AsignarTiempoCambioParteSeconds(12);
  openScreen();
  EXPECT_EQ(text("Titulo/TextoTitulo"), "World completed!");
  EXPECT_EQ(text("TextoMundo"), "WORLD 1");
  EXPECT_EQ(text("Intentos"), "x3");
  EXPECT_EQ(text("Tiempo").substr(0, 7), "00:42.4");
  for (const char* star : {"PanelEstrellas/Estrella1", "PanelEstrellas/Estrella3"})
    EXPECT_EQ(screen->find(star)->localScale().x, 1.0f) << star;

  auto* next = screen->child(5)->getBehaviour<BotonSiguienteController>();
  tap(kNextButton);
  EXPECT_TRUE(next->DevuelveTocado()) << "a release over the button fires it even while it fades in";
  EXPECT_EQ(data->DevuelveIntentos(), 1);
  EXPECT_EQ(data->DevuelveTiempoCambioParteSeconds(), 0);
  EXPECT_EQ(gc.levelName, "Sample");
  // Longer than the 0.45 s the basic fade may take, so the load must have happened.
  realSeconds(0.5);
  EXPECT_EQ(world().sceneName(), "Sample");
  EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

TEST_F(LevelCompleteFlowTest, TheNextButtonFadesInBeforeItGivesFeedback) {
  level();
  openScreen();
  auto* next = screen->child(5)->getBehaviour<BotonSiguienteController>();
  frames(1);
  EXPECT_FALSE(next->DevuelveVisible());
  backend.setPointer(true, kNextButton);
  frames(1);
  // 0.9 is the scale of the pressed button, checked again below once the button is visible.
  EXPECT_NE(next->object().localScale().x, 0.9f) << "no feedback while fading in";
  EXPECT_FALSE(next->object().getBehaviour<eng::AudioSource>()->isPlaying());
  // Releasing elsewhere ends the press without leaving the screen, so the same button can be
  // pressed again after its fade.
  backend.setPointer(false, {540, 1500});  // slid off: nothing fires
  frames(1);
  realSeconds(0.7);
  EXPECT_TRUE(next->DevuelveVisible());
  backend.setPointer(true, kNextButton);
  frames(1);
  EXPECT_FLOAT_EQ(next->object().localScale().x, 0.9f);
  EXPECT_FALSE(next->object().getBehaviour<eng::Animator>()->enabled())
      << "the idle animation stops for good";
}

TEST_F(LevelCompleteFlowTest, AfterWorldTwoTheRatePromptComesFirstUntilRated) {
  for (bool rated : {false, true}) {
    SCOPED_TRACE(rated ? "rated" : "not rated");
    resetWorld();
    GameControl& gc = level();
    gc.worldNumber = 2;
    // Set in both rounds, because the save file outlives resetWorld().
    data->AsignarRateMostrado(rated);
    eng::Object& rate = make("CanvasRate");
    // Both children start inactive, so an active Panel at the end can only have been opened by the
    // tap.
    make("Fondo", &rate, false);
    make("Panel", &rate, false);
    commit();
    // A reference that can be tested, not a plain pointer: the objects may be gone after the wait
    // if a scene was loaded.
    const eng::ObjectRef panel = rate.child(1);
    openScreen();
    tap(kNextButton);
    // Well past the time a closing needs, so a scene that is still not "Sample" means no load was
    // started.
    realSeconds(1);
    if (rated) {
      EXPECT_EQ(world().sceneName(), "Sample");
    } else {
      EXPECT_NE(world().sceneName(), "Sample");
      ASSERT_TRUE(panel);
      EXPECT_TRUE(panel->activeSelf()) << "the rate prompt opens instead";
    }
  }
}

}  // namespace
