/*
 * Builds a music player by hand in a headless world and checks its song choice, volume ramps,
 * effects and master settings through the two audio sources it drives. Each test calls player(),
 * which commits the objects once their clip names are filled in, then calls the controller and
 * moves the world on by frames or real seconds before reading clip and volume back. Songs go
 * through the looping source on the player's own object, effects through the one on its child. A
 * second fixture loads the player prefab over the game's content and checks that its clips
 * resolve.
 */
#include "engine/audio/audio_system.hpp"
#include "game/audio/AudioEscenarioController.hpp"
#include "game/flow/GameControl.hpp"
#include "game/flow/flow_fixture.hpp"

#include <gtest/gtest.h>

namespace {

using flowtest::FlowTest;

// The music player over the engine's test clips: "Hum" (a two-second loop) stands for the songs,
// "Beep" for the effects.
class MusicTest : public FlowTest {
 protected:
  MusicTest() : FlowTest(std::string(PROJECT_CONTENT_DIR) + "/test") {}

  // The sources and clip names are in place before commit(), because the controller's onCreate
  // runs there. The returned player belongs to the world, so resetWorld() ends its life. Tests
  // that play a song other than the menu's first point its field at "Hum" or "Beep".
  AudioEscenarioController& player() {
    eng::Object& o = make("AudioEscenario");
    auto& music = o.addComponent<eng::AudioSource>();
    music.loop = true;
    make("Efectos", &o).addComponent<eng::AudioSource>();
    auto& a = o.addComponent<AudioEscenarioController>();
    a.cancionMenu = "Hum";
    a.cancionMundo1 = "Hum2";
    a.cancionTriste = "Hum3";
    a.sonidoEstrella2 = a.sonidoPlayerMuerto = a.sonidoPlayerDash = "Beep";
    commit();
    return a;
  }
};

TEST_F(MusicTest, TheMenuSongRisesFromSilenceOneStepAFrame) {
  AudioEscenarioController& a = player();
  a.IniciarCancion(0);
  eng::AudioSource& m = *a.musica();
  EXPECT_EQ(m.clip(), "Hum");
  EXPECT_TRUE(m.isPlaying());
  EXPECT_NEAR(m.volume(), 0.01f, 1e-6) << "the rise's first step runs at once";
  // The step already made inside IniciarCancion counts as the first; 40 more of 0.01 lead from
  // 0.01 to 0.41. The spare frames of the 100 show that the rise stops there.
  int steps = 1;
  float last = m.volume();
  for (int f = 0; f < 100; ++f) {
    frames(1);
    if (m.volume() != last) ++steps, last = m.volume();
  }
  EXPECT_EQ(steps, 41);
  EXPECT_NEAR(m.volume(), 0.41f, 1e-4);
}

TEST_F(MusicTest, TheLoadedSongIsNeitherRestartedNorChanged) {
  AudioEscenarioController& a = player();
  a.cancionMundo1 = "Hum";
  a.IniciarCancion(1);
  eng::AudioSource& m = *a.musica();
  EXPECT_NEAR(m.volume(), 0.2f, 1e-6);
  // The 0.33 and the pause are marks that a restart would wipe out, since starting the song sets
  // 0.2 and plays. Type 7 stands for an unknown type: neither call with it may touch the loaded
  // clip.
  m.setVolume(0.33f);
  m.pause();
  a.IniciarCancion(1);
  EXPECT_TRUE(m.isPaused());
  EXPECT_NEAR(m.volume(), 0.33f, 1e-6);
  a.IniciarCancion(7);
  a.CompruebaQuitarCancion(7);
  EXPECT_EQ(m.clip(), "Hum");
}

TEST_F(MusicTest, ChangingAndRemovingSongs) {
  AudioEscenarioController& a = player();
  a.cancionTriste = "Hum";
  a.IniciarCancion(50);
  eng::AudioSource& m = *a.musica();
  EXPECT_NEAR(m.volume(), 0.18f, 1e-6);
  // The type passed in is the one to keep: 50 maps to the loaded "Hum", while 1 still maps to
  // "Hum2", so the second call stops and unloads the song.
  a.CompruebaQuitarCancion(50);
  EXPECT_EQ(m.clip(), "Hum") << "the song of that type stays";
  a.CompruebaQuitarCancion(1);
  EXPECT_EQ(m.clip(), "");
  EXPECT_FALSE(m.isPlaying());
}

TEST_F(MusicTest, TheFallRunsOnRealTimeAndUnloadsTheSong) {
  AudioEscenarioController& a = player();
  a.cancionMundo1 = "Hum";
  a.IniciarCancion(1);
  // With game time stopped, only real time can move the fall. It starts at 0.2 and loses about 0.1
  // a second, so one second leaves 0.1, give or take a 0.01 step, and 2.2 seconds are enough to
  // reach the unload.
  world().time().setTimeScale(0);
  a.BajarVolumenLentamente(0);
  eng::AudioSource& m = *a.musica();
  realSeconds(1.0);
  EXPECT_NEAR(m.volume(), 0.1f, 0.011f);
  EXPECT_EQ(m.clip(), "Hum");
  realSeconds(1.2);
  EXPECT_EQ(m.clip(), "");
  EXPECT_FALSE(m.isPlaying());
}

TEST_F(MusicTest, SlowRisesStepByTheirOwnClock) {
  AudioEscenarioController& a = player();
  a.AsignarVolumen(0.5f);
  a.SubirVolumenLentamente(0.4f);  // already past its target: nothing
  EXPECT_NEAR(a.musica()->volume(), 0.5f, 1e-6);
  a.QuitarVolumen();
  a.SubirVolumenLentamente(0.05f);
  // Steps of 0.01 at 0, 0.1 and 0.2 seconds give 0.03, and reading at 0.25 keeps clear of a step's
  // edge. The very slow rise below fits steps of 0.001 at 0, 0.2 and so on up to 1.0 seconds,
  // which make 0.006.
  realSeconds(0.25);
  EXPECT_NEAR(a.musica()->volume(), 0.03f, 1e-4);
  realSeconds(1);
  EXPECT_NEAR(a.musica()->volume(), 0.06f, 1e-4) << "ends one step above its target";
  a.QuitarVolumen();
  a.SubirVolumenMuyLentamente(1);
  realSeconds(1.05);
  EXPECT_NEAR(a.musica()->volume(), 0.006f, 1e-4);
}

TEST_F(MusicTest, SharedEffectsSetTheEffectsVolume) {
  AudioEscenarioController& a = player();
  a.IniciarSonidoPlayerMuerto();
  EXPECT_NEAR(a.efectos()->volume(), 0.15f, 1e-6);
  // The louder dash comes between two quiet effects, so the last volume check fails if a sound
  // relies on the volume left by the one before it.
  a.IniciarSonidoPlayerDash();
  EXPECT_NEAR(a.efectos()->volume(), 0.6f, 1e-6);
  a.IniciarSonidoEstrella2();
  EXPECT_NEAR(a.efectos()->volume(), 0.15f, 1e-6);
  EXPECT_FALSE(a.musica()->isPlaying()) << "effects never go through the music channel";
}

TEST_F(MusicTest, TheStoredSoundSettingSetsTheMasterVolume) {
  struct Case {
    int stored;  // -1: no key
    float before, after;
  };
  // A stored 1 mutes, 0 or no key gives full volume, and 2 leaves the volume alone. The first
  // three cases start from a volume unlike the expected one, so that a missing write shows.
  for (const Case& c : {Case{1, 1, 0}, Case{0, 0.5f, 1}, Case{-1, 0.5f, 1}, Case{2, 0.5f, 0.5f}}) {
    SCOPED_TRACE(c.stored);
    // The data folder outlives the world, so a key stored by an earlier case could still be there,
    // which is why the -1 case deletes it. Setting and volume must be in place before player()
    // makes the controller that reads the setting.
    resetWorld();
    if (c.stored >= 0)
      world().preferences().setInt("musicaActivada", c.stored);
    else
      world().preferences().deleteKey("musicaActivada");
    world().system<eng::AudioSystem>().setMasterVolume(c.before);
    player();
    frames(1);
    EXPECT_EQ(world().system<eng::AudioSystem>().masterVolume(), c.after);
  }
}

TEST_F(MusicTest, PauseHoldsEverySound) {
  AudioEscenarioController& a = player();
  a.PausarMusica();
  EXPECT_TRUE(world().system<eng::AudioSystem>().masterPaused());
  a.RenaudarMusica();
  EXPECT_FALSE(world().system<eng::AudioSystem>().masterPaused());
}

TEST_F(MusicTest, OnePlayerForTheWholeRun) {
  AudioEscenarioController& first = player();
  first.IniciarCancion(0);
  // The copy may linger until the next frame, so the count is taken after one, while a lookup by
  // type must give the first player at once.
  player();
  EXPECT_EQ(world().findByType<AudioEscenarioController>(), &first);
  frames(1);
  EXPECT_EQ(world().findAllByType<AudioEscenarioController>().size(), 1u);
  ASSERT_TRUE(world().loadSceneNow("AudioSources"));
  EXPECT_EQ(world().findByType<AudioEscenarioController>(), &first);
  EXPECT_TRUE(first.musica()->isPlaying()) << "the song plays on across the load";
}

TEST_F(MusicTest, ScenesAskForTheirSong) {
  AudioEscenarioController& a = player();
  a.cancionMundo1 = "Beep";
  for (float index : {0.0f, 3.0f}) {
    eng::Object& g = make("GameControl");
    auto& gc = g.addComponent<GameControl>();
    gc.index = index;
    // Kind 3 is neither the basic (0) nor the full (1) transition, so this GameControl needs no
    // transition objects.
    gc.tipoTransicionFinal = 3;
    commit();
    frames(1);
    EXPECT_EQ(a.musica()->clip(), index == 0 ? "Hum" : "Beep") << index;
    // The frame after this lets the destruction finish, so that the next round's GameControl is
    // the only one asking for a song.
    g.destroy();
    frames(1);
  }
}

}  // namespace

namespace {

// The game's own music player prefab over the game's clips.
class MusicPrefabTest : public flowtest::FlowTest {
 protected:
  MusicPrefabTest() : FlowTest(PROJECT_CONTENT_DIR) {}
};

TEST_F(MusicPrefabTest, PlaysTheGameSongsAndEffects) {
  eng::Object* o = world().instantiate(eng::Template{"AudioEscenario", {}}, {0, 0});
  ASSERT_NE(o, nullptr);
  auto* a = o->getBehaviour<AudioEscenarioController>();
  ASSERT_NE(a, nullptr);
  for (int tipo : {0, 1, 50}) {
    a->IniciarCancion(tipo);
    frames(5);
    EXPECT_TRUE(a->musica()->isPlaying()) << tipo;
  }
  a->IniciarSonidoPlayerDash();
  a->IniciarSonidoPlayerMuerto();
  a->IniciarSonidoEstrella2();
  frames(5);
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(log.errors.empty()) << log.errors.front();
  auto& audio = world().system<eng::AudioSystem>();
  for (const std::string* clip : {&a->cancionMenu, &a->cancionMundo1, &a->cancionTriste, &a->sonidoEstrella2,
                                  &a->sonidoPlayerMuerto, &a->sonidoPlayerDash})
    EXPECT_NE(audio.clip(*clip), nullptr) << *clip;
}

}  // namespace
