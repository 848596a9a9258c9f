// The first scene: default preferences on the very first launch, the splash, the consent overlay
// until it has been answered once, and the way on to the main menu.

#include "engine/ui/text.hpp"
#include "game/flow/LocalizationGame.hpp"
#include "game/menus/screen_fixture.hpp"

#include <gtest/gtest.h>

#include <map>

namespace {

// The tests load the real first scene and follow it from outside, through its objects, the stored
// preferences and the scenes visited. Relaunches are played by rebuilding the world over the same
// data directory.
class FirstLaunchTest : public screentest::ScreenTest {
 protected:
  // The canvas can exist while its overlay is hidden, so the second child's own active state
  // decides; a missing canvas counts as not shown.
  bool overlayShown() {
    eng::Object* c = world().findByName("CanvasConsent");
    return c && c->child(1)->activeSelf();
  }
  bool splashShown() { return world().findByName("Splash") != nullptr; }
  std::map<std::string, int> prefs() {
    std::map<std::string, int> out;
    for (const char* k : {"primeraVez", "primeraVezConsent", "Consent", "musicaActivada", "idioma"})
      out[k] = world().preferences().getInt(k);
    return out;
  }
  // Real seconds from now until the main menu is the scene.
  double secondsToMenu() {
    const double start = world().time().realTime();
    EXPECT_TRUE(until([this] { return sceneIs("MenuPrincipal"); }));
    return world().time().realTime() - start;
  }
};

TEST_F(FirstLaunchTest, TheFirstLaunchWritesTheDefaultsInTheSystemLanguage) {
  struct Case {
    const char* system;
    int idioma;
    const char* splash;
  };
  // French has no texts of its own in these cases and falls back to English, language 0.
  for (const Case& c :
       {Case{"en", 0, "Developed by"}, Case{"es", 1, "Desarrollado por"}, Case{"fr", 0, "Developed by"}}) {
    SCOPED_TRACE(c.system);
    resetWorld();
    // A fresh directory for every language, since preferences left by the previous case would make
    // this a later launch.
    dataDir = flowtest::freshDir(c.system);
    backend.setLanguage(c.system);
    load("Inicio");
    frames(2);
    // primeraVez at 1 records that the defaults are written, while primeraVezConsent at 0 keeps
    // the question open. musicaActivada at 0 means sound on.
    EXPECT_EQ(prefs(), (std::map<std::string, int>{{"primeraVez", 1},
                                                   {"primeraVezConsent", 0},
                                                   {"Consent", 0},
                                                   {"musicaActivada", 0},
                                                   {"idioma", c.idioma}}));
    EXPECT_TRUE(splashShown());
    EXPECT_EQ(named("TextoDesarrollado").getBehaviour<eng::Text>()->text, c.splash)
        << "the splash already speaks the language just stored";
    // Cleans up between cases; GoogleTest calls it once more after the body, so it has to bear
    // being run repeatedly.
    TearDown();
  }
}

TEST_F(FirstLaunchTest, TheOverlayOpensAfterTheSplashAndTheAnswerLeadsToTheMenu) {
  load("Inicio");
  // The overlay is due at 2.5 + 1 = 3.5 s, so the checks at 3.4 s and 3.6 s enclose that moment.
  seconds(3.4);
  EXPECT_FALSE(overlayShown()) << "2.5 s of splash, then 1 s";
  seconds(0.2);
  ASSERT_TRUE(overlayShown());
  seconds(5);
  EXPECT_TRUE(sceneIs("Inicio")) << "the overlay holds the sequence until it is answered";

  tap("ButtonRechazar");
  EXPECT_EQ(world().preferences().getInt("Consent"), 1);
  EXPECT_EQ(world().preferences().getInt("primeraVezConsent"), 1);
  EXPECT_TRUE(named("ButtonRechazar").child(2)->activeSelf()) << "the chosen answer is marked";
  tap("ButtonAceptar");
  // Accepting would store 0, so a value still at 1 shows that the first answer held.
  EXPECT_EQ(world().preferences().getInt("Consent"), 1)
      << "a second answer before the overlay closes is ignored";
  const double toMenu = secondsToMenu();
  // The count starts only after the second tap, whose frames already used up a little of the 1.1
  // s; the 0.04 s allows for them.
  EXPECT_GT(toMenu, 1.1 - 0.04) << "0.1 s, then 1 s, then the closing";
  EXPECT_LT(toMenu, 3);
}

TEST_F(FirstLaunchTest, LaterLaunchesGoStraightToTheMenu) {
  world().preferences().setInt("primeraVez", 1);
  world().preferences().setInt("primeraVezConsent", 1);
  // Differs from the default 0, so writing the defaults again would be noticed.
  world().preferences().setInt("musicaActivada", 1);
  load("Inicio");
  const double toMenu = secondsToMenu();
  EXPECT_GT(toMenu, 3.5) << "2.5 s of splash, then 1 s, then the closing";
  EXPECT_LT(toMenu, 5);
  EXPECT_EQ(world().preferences().getInt("musicaActivada"), 1) << "the defaults are written only once";
  EXPECT_EQ(scenes, (std::vector<std::string>{"Inicio", "MenuPrincipal"}));
}

TEST_F(FirstLaunchTest, AnUnansweredOverlayComesBackAtTheNextLaunch) {
  struct Case {
    const char* what;
    // Only 1 counts as answered: both 0 and 7 must bring the overlay back.
    int stored;
  };
  for (const Case& c :
       {Case{"closed while the overlay showed", 0}, Case{"a value the game never writes", 7}}) {
    SCOPED_TRACE(c.what);
    resetWorld();
    dataDir = flowtest::freshDir(std::to_string(c.stored));
    load("Inicio");
    // By the time the overlay shows, the defaults have been written, so the values set next are
    // not overwritten by this first run.
    ASSERT_TRUE(until([this] { return overlayShown(); }));
    world().preferences().setInt("musicaActivada", 1);
    world().preferences().setInt("primeraVezConsent", c.stored);
    // dataDir stays the same, so the next load finds the preferences of this run.
    resetWorld();  // the program is killed

    load("Inicio");
    ASSERT_TRUE(until([this] { return overlayShown(); })) << "the overlay again";
    EXPECT_EQ(world().preferences().getInt("musicaActivada"), 1) << "no defaults written again";
    tap("ButtonAceptar");
    EXPECT_EQ(world().preferences().getInt("Consent"), 0);
    EXPECT_GT(secondsToMenu(), 1.0);
  }
}

}  // namespace
