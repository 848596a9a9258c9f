// The pause button and panel of the level HUD, as a player uses them in the real level scenes:
// pause, resume, restart the world and go back to the menu; the back key and focus losses.

#include "engine/audio/audio_system.hpp"
#include "engine/physics/body.hpp"
#include "game/audio/AudioEscenarioController.hpp"
#include "game/flow/CheckPause.hpp"
#include "game/flow/DataManager.hpp"
#include "game/hud/BotonPausaController.hpp"
#include "game/hud/TiempoLevelController.hpp"
#include "game/menus/screen_fixture.hpp"
#include "game/player/PlayerController.hpp"

#include <gtest/gtest.h>

namespace {

// Each test opens a real level, acts through taps, the back key or a focus loss, and then compares
// the whole state with expectRunning or expectPaused. Those two check the same five signs, because
// a pause is only right when the flag, time scale, sound, panel and level clock agree.
class PauseTest : public screentest::ScreenTest {
 protected:
  // Opens a level and runs it until the opening has released the player.
  void open(const std::string& scene) {
    load(scene);
    // The player is looked up again on every try and may still be null, so the condition tests the
    // pointer before asking whether the opening has let go of it.
    ASSERT_TRUE(until([this] {
      auto* p = world().findByType<PlayerController>();
      return p && p->started() && !p->DevuelvePausado();
    })) << scene
        << " never released its player";
  }
  bool paused() { return CheckPause::instance()->juegoPausado; }
  // Found by position, as the second child of the button's parent, so reordering those children in
  // a level scene breaks every check of the panel.
  eng::Object& panel() { return *named("BotonPausa").parent()->child(1); }
  TiempoLevelController& clock() { return *world().findByType<TiempoLevelController>(); }
  eng::AudioSystem& audio() { return world().system<eng::AudioSystem>(); }
  void expectRunning(const char* when) {
    SCOPED_TRACE(when);
    EXPECT_FALSE(paused());
    EXPECT_EQ(world().time().timeScale(), 1.0f);
    EXPECT_FALSE(audio().masterPaused());
    EXPECT_FALSE(panel().activeSelf());
    EXPECT_TRUE(clock().DevuelveTiempoIniciado());
  }
  // The trace text names the moment of the check, since one test calls this helper several times.
  void expectPaused(const char* when) {
    SCOPED_TRACE(when);
    EXPECT_TRUE(paused());
    EXPECT_EQ(world().time().timeScale(), 0.0f);
    EXPECT_TRUE(audio().masterPaused());
    EXPECT_TRUE(panel().activeSelf());
    EXPECT_FALSE(clock().DevuelveTiempoIniciado());
  }
};

TEST_F(PauseTest, PauseStopsTheLevelAndAPressOnThePanelResumesIt) {
  open("Level1.1");
  tap("BotonPausa");
  expectPaused("after the tap");
  const float stopped = clock().DevuelveSegundos();
  seconds(1);
  // Exact equality is meant: with the time scale at 0 nothing at all may be added to the clock.
  EXPECT_EQ(clock().DevuelveSegundos(), stopped) << "the clock stands still while paused";

  // The resume control covers the screen and acts on the press; the release that follows, over
  // the pause button, must not pause again.
  const eng::Vec2 overPause = centreOf("BotonPausa");
  press(overPause);
  expectRunning("on the press");
  release(overPause);
  frames(2);
  expectRunning("after the release over the pause button");

  tap("BotonPausa");
  expectPaused("the pause button works again");
}

TEST_F(PauseTest, RestartAndMenuLeaveThePausedLevelWithTimeAndSoundRunning) {
  struct Case {
    const char* button;
    const char* scene;
  };
  // Both buttons are tried from Level1.2, so a restart has to lead back to the first part of the
  // world, Level1.1, and not merely reload the current scene.
  for (const Case& c : {Case{"BotonRepetir", "Level1.1"}, Case{"BotonVolverMenu", "MenuPrincipal"}}) {
    SCOPED_TRACE(c.button);
    resetWorld();
    open("Level1.2");
    auto& data = *world().findByType<DataManager>();
    // Attempts and carried time get values other than their defaults, 1 + 2 = 3 attempts and 12 s,
    // so the 1 and 0 read after the scene change prove a reset.
    data.SumarIntentos(2);
    data.AsignarTiempoCambioParteSeconds(12);
    tap("BotonPausa");
    // Game time is stopped here, so a fade driven by it would never end; the 2 bounds the wait.
    ASSERT_TRUE(until([&] { return named(c.button).getBehaviour<BotonController>()->DevuelveVisible(); }, 2))
        << "the panel's buttons fade in on real time";
    tap(c.button);
    // Checked straight after the tap, before waiting for the next scene, because the closing
    // itself already needs running time and unpaused sound.
    EXPECT_EQ(world().time().timeScale(), 1.0f);
    EXPECT_FALSE(audio().masterPaused());
    EXPECT_EQ(world().findByType<PlayerController>()->object().getBehaviour<eng::Body>()->type(),
              eng::BodyType::Kinematic)
        << "the player is frozen for the closing";
    EXPECT_EQ(world().findByType<AudioEscenarioController>()->musica()->clip(), "") << "the song is stopped";
    ASSERT_TRUE(until([&] { return sceneIs(c.scene); })) << "went to " << world().sceneName();
    frame();
    // The reference was taken in Level1.2, so these reads depend on the DataManager outliving the
    // scene change.
    EXPECT_EQ(data.DevuelveIntentos(), 1);
    EXPECT_EQ(data.DevuelveTiempoCambioParteSeconds(), 0);
    EXPECT_FALSE(data.DevuelveMuerto());
    EXPECT_TRUE(world().findByType<AudioEscenarioController>()->musica()->isPlaying())
        << "the next scene starts its own song";
  }
}

TEST_F(PauseTest, NoPauseWhileThePlayerIsDeadOrDone) {
  enum class Ask { Tap, Esc, FocusLost };
  struct Case {
    const char* what;
    // False does not mean an untouched player: those cases mark the level as completed instead.
    bool dead;
    Ask ask;
  };
  const Case cases[] = {
      {"dead, tap", true, Ask::Tap},
      {"dead, Esc", true, Ask::Esc},
      {"dead, focus lost", true, Ask::FocusLost},
      {"complete, tap", false, Ask::Tap},
      {"complete, Esc", false, Ask::Esc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetWorld();
    open("Level1.1");
    auto& player = *world().findByType<PlayerController>();
    if (c.dead)
      player.AsignaMuerto(true);
    else
      player.AsignarNivelCompletado(true);
    if (c.ask == Ask::Tap) tap("BotonPausa");
    if (c.ask == Ask::Esc) backend.pressBack();
    if (c.ask == Ask::FocusLost) backend.loseFocus();
    // One frame lets the back key or focus loss be handled; the tap has already run its own input.
    frame();
    EXPECT_FALSE(paused());
    EXPECT_EQ(world().time().timeScale(), 1.0f);
    EXPECT_FALSE(audio().masterPaused());
    EXPECT_FALSE(world().findByType<BotonPausaController>()->DevuelveTocado()) << "the button stays ready";
  }
}

// The back key works as a toggle, while losing the focus may only pause. If it toggled too,
// leaving the program twice would set the level running.
TEST_F(PauseTest, EscPausesAndResumesAndAFocusLossPausesUntilThePlayerResumes) {
  open("Level1.1");
  backend.pressBack();
  frame();
  expectPaused("Esc");
  backend.pressBack();
  frame();
  expectRunning("Esc again");

  backend.loseFocus();
  frame();
  expectPaused("focus lost");
  backend.loseFocus();
  // The extra frames leave room for a late resume to show itself.
  frames(30);
  expectPaused("another focus loss does not resume");
  // The title serves only as a place to press: the resume control covers the screen, so a press
  // there must reach it.
  const eng::Vec2 title = centreOf("TextoPausado");
  press(title);
  release(title);
  expectRunning("a tap on the panel");
}

TEST_F(PauseTest, EveryLevelOpensWithTimeAndSoundRunning) {
  open("Level1.1");
  // A pause left on by a scene change (the way a closing with time stopped used to end).
  world().time().setTimeScale(0);
  audio().setMasterPaused(true);
  // Uses load instead of open and then runs a single frame, so the check covers the very start of
  // the level and not some later point of its opening.
  load("Level1.2");
  frame();
  EXPECT_EQ(world().time().timeScale(), 1.0f);
  EXPECT_FALSE(audio().masterPaused());
}

}  // namespace
