// The options screen: the sound, language and ghost toggles and what they store, the credits and
// privacy overlays, the developer's page, and the way back to the menu.

#include "engine/audio/audio_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/LocalizationGame.hpp"
#include "game/flow/RecorridoFantasma.hpp"
#include "game/menus/BotonOpcionesCambiarIdiomaController.hpp"
#include "game/menus/BotonOpcionesMusicaController.hpp"
#include "game/menus/screen_fixture.hpp"
#include "game/player/FantasmaController.hpp"

#include <gtest/gtest.h>

namespace {

// Loads the options scene, taps its controls by object name and compares what the screen shows
// with what was stored, played or opened. Tests that try several stored values reset the world and
// take a fresh data directory per case, so that one case's choice is not the next one's starting
// point. Scene changes are followed through the recorded list of loaded scenes, which also exposes
// a load that happens twice.
class OptionsTest : public screentest::ScreenTest {
 protected:
  // `before` runs ahead of the load, so preferences written there are already in place when the
  // scene's components start. The default is an empty function, which tests false and is skipped.
  void open(const std::function<void()>& before = {}) {
    if (before) before();
    load("MenuOpciones");
    frames(2);
  }
  // The button's picture is its child 0 and the note is child 0 of that picture; the two are read
  // apart because switching the sound off fades the first and not the second.
  float backgroundAlpha() { return named("BotonMusica").child(0)->getBehaviour<eng::Image>()->color.a; }
  float noteAlpha() { return named("BotonMusica").child(0)->child(0)->getBehaviour<eng::Image>()->color.a; }
  float masterVolume() { return world().system<eng::AudioSystem>().masterVolume(); }
  int pref(const char* key) { return world().preferences().getInt(key); }
  // The flag on show is the one the lookup by name finds; the tests count on the other giving
  // null.
  bool englishFlag() { return world().findByName("BanderaENG") != nullptr; }
  bool spanishFlag() { return world().findByName("BanderaESP") != nullptr; }
  std::string text(const char* name) { return named(name).getBehaviour<eng::Text>()->text; }
};

TEST_F(OptionsTest, TheSoundToggleSilencesEverythingAndRemembers) {
  struct Case {
    const char* what;
    int stored;  // -1: the key was never written
    float alphaAtStart;
  };
  // The stored value is reversed to what its key suggests: 1 is off, 0 is on, and a key never
  // written counts as on.
  for (const Case& c : {Case{"never set", -1, 1.0f}, Case{"on", 0, 1.0f}, Case{"off", 1, 0.5f}}) {
    SCOPED_TRACE(c.what);
    resetWorld();
    dataDir = flowtest::freshDir(c.what);
    open([&] {
      if (c.stored >= 0) world().preferences().setInt("musicaActivada", c.stored);
    });
    const bool onAtStart = c.stored != 1;
    EXPECT_EQ(backgroundAlpha(), c.alphaAtStart);
    EXPECT_EQ(masterVolume(), onAtStart ? 1.0f : 0.0f) << "the music player applied the setting at start";
    // Two taps, there and back. From "off" the first must store 0 and bring the volume to 1, the
    // second store 1 and silence it again.
    for (bool on : {!onAtStart, onAtStart}) {
      tap("BotonMusica");
      EXPECT_EQ(pref("musicaActivada"), on ? 0 : 1);
      EXPECT_EQ(masterVolume(), on ? 1.0f : 0.0f);
      EXPECT_EQ(backgroundAlpha(), on ? 1.0f : 0.5f);
      EXPECT_EQ(noteAlpha(), 1.0f) << "the note stays opaque";
    }
  }
}

TEST_F(OptionsTest, TheGhostSwitchStoresItsChoiceAndTheNextLevelFollowsIt) {
  struct Case {
    const char* what;
    int stored;  // -1: the key was never written
    bool onAtStart;
  };
  // Only a stored 1 hides the ghost, so 7 counts as on; the first tap from there stores 1 and the
  // second 0, which leaves no trace of the 7.
  for (const Case& c : {Case{"never set", -1, true}, Case{"on", 0, true}, Case{"off", 1, false},
                        Case{"another value", 7, true}}) {
    SCOPED_TRACE(c.what);
    resetWorld();
    dataDir = flowtest::freshDir(c.what);
    open([&] {
      if (c.stored >= 0) world().preferences().setInt(FantasmaController::kClaveOculto, c.stored);
    });
    auto alpha = [&] { return named("BotonFantasma").child(0)->getBehaviour<eng::Image>()->color.a; };
    EXPECT_EQ(alpha(), c.onAtStart ? 1.0f : 0.5f);
    for (bool on : {!c.onAtStart, c.onAtStart}) {
      tap("BotonFantasma");
      EXPECT_EQ(pref(FantasmaController::kClaveOculto), on ? 0 : 1);
      EXPECT_EQ(alpha(), on ? 1.0f : 0.5f);
    }
  }
  // Switched off here, a part that has a ghost shows none; on again, it does.
  ASSERT_TRUE(RecorridoFantasma(*RecorridoFantasma::pathIn(dataDir, "Level1.2"))
                  .RegistrarCarrera({{0, 0}, {0, 1}, {0, 2}}));
  // The last case ended switched on, and the world is not reset since, so the first tap here turns
  // the ghost off and the second turns it on. The route was recorded in that same case's data
  // directory, for the part loaded below.
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "on" : "off");
    load("MenuOpciones");
    frames(2);
    tap("BotonFantasma");
    load("Level1.2");
    frames(2);
    EXPECT_EQ(world().findByType<FantasmaController>()->DevuelveVisible(), on);
  }
}

TEST_F(OptionsTest, TheThreeSettingsFitSideBySideFromTheWidestToTheNarrowestScreen) {
  // Width over height falls from 0.75 through about 0.56 to about 0.43.
  for (const auto& [w, h] : {std::pair{1440, 1920}, std::pair{1080, 1920}, std::pair{900, 2100}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    resetWorld();
    // Set before the scene is opened, so the layout is measured for this size from its first
    // frame.
    backend.setScreenSize(w, h);
    open();
    // Below any allowed left edge, so the first button passes even when it starts at 0. The
    // comparison is strict: two buttons that merely touch also fail.
    float lastRight = -1;
    for (const char* name : {"BotonMusica", "BotonCambiarIdioma", "BotonFantasma"}) {
      const eng::ScreenRect r = named(name).getBehaviour<eng::Rect>()->screenRect();
      EXPECT_GE(r.min.x, 0.0f) << name;
      EXPECT_LE(r.max.x, static_cast<float>(w)) << name;
      EXPECT_GT(r.min.x, lastRight) << name << " overlaps the one before";
      lastRight = r.max.x;
    }
  }
}

TEST_F(OptionsTest, TheLanguageToggleStoresTheChoiceAndTheTextsFollowFromTheNextScene) {
  open();
  EXPECT_TRUE(englishFlag());
  EXPECT_FALSE(spanishFlag());
  tap("BotonCambiarIdioma");
  EXPECT_EQ(pref("idioma"), 1);
  EXPECT_TRUE(spanishFlag());
  EXPECT_FALSE(englishFlag());
  EXPECT_EQ(text("TextoUnJuegoDe"), "A game by") << "the screen keeps its texts";
  tap("BotonCambiarIdioma");
  EXPECT_EQ(pref("idioma"), 0);
  EXPECT_TRUE(englishFlag());
  // The third tap takes the stored value from 0 back to 1, so the menu that follows has to come up
  // in Spanish.
  tap("BotonCambiarIdioma");

  tap("BotonVolverMenuPrincipal");
  ASSERT_TRUE(until([&] { return sceneIs("MenuPrincipal"); }));
  frames(2);
  EXPECT_EQ(text("TextoComenzar"), "Toca para jugar");
}

TEST_F(OptionsTest, AStoredLanguageAbove1MakesTheToggleDoNothing) {
  open([&] { world().preferences().setInt("idioma", 2); });
  // Which flag a stored 2 shows is left open; the test asks only that the tap change neither the
  // flags nor the value.
  const bool eng = englishFlag(), esp = spanishFlag();
  tap("BotonCambiarIdioma");
  EXPECT_EQ(pref("idioma"), 2);
  EXPECT_EQ(englishFlag(), eng);
  EXPECT_EQ(spanishFlag(), esp);
}

TEST_F(OptionsTest, ALanguageGivenOnTheCommandLineShowsUntilOneIsChosen) {
  LocalizationGame::forzarIdioma(1);
  open();
  EXPECT_EQ(text("TextoUnJuegoDe"), "Un juego de");
  EXPECT_EQ(pref("idioma"), 0) << "--lang is never stored";
  // The toggle works from the stored value, not from the language on show: 0 goes to 1 and back to
  // 0. Had it started from the given 1, two taps would have ended in Spanish.
  tap("BotonCambiarIdioma");
  tap("BotonCambiarIdioma");  // back to English, chosen here
  tap("BotonVolverMenuPrincipal");
  ASSERT_TRUE(until([&] { return sceneIs("MenuPrincipal"); }));
  frames(2);
  EXPECT_EQ(text("TextoComenzar"), "Tap to play");
}

TEST_F(OptionsTest, CreditsAndPrivacyOpenAndCloseAsOftenAsWanted) {
  open();
  // Several rounds, because an overlay that opens once may still fail to open again after it was
  // closed.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    tap("BotonSpecialThanks");
    ASSERT_NE(world().findByName("Creditos"), nullptr);
    EXPECT_EQ(text("TextoMusica"), LocalizationGame::textoCreditosMusica);
    tap("BotonCerrarCreditos");
    EXPECT_EQ(world().findByName("Creditos"), nullptr);
  }
  tap("BotonPrivacyPolicy");
  ASSERT_NE(world().findByName("ButtonRechazar"), nullptr);
  // The link leaves the overlay open, so a second tap opens the address again; the check at the
  // end wants exactly these two openings.
  tap("BotonLink2");
  tap("BotonLink2");
  tap("ButtonRechazar");
  seconds(0.5);
  EXPECT_EQ(pref("Consent"), 1);
  EXPECT_EQ(world().findByName("ButtonRechazar"), nullptr) << "the overlay is hidden again";
  // Leaves time for a delayed scene change to show up in the list before it is compared.
  seconds(3);
  EXPECT_EQ(scenes, (std::vector<std::string>{"MenuOpciones"})) << "declining here stays on the options";
  EXPECT_EQ(backend.openedUrls(), (std::vector<std::string>{"https://www.apple.com/legal/privacy/",
                                                            "https://www.apple.com/legal/privacy/"}));
}

TEST_F(OptionsTest, TheDeveloperButtonOpensTheAppAddressThenTheWebPage) {
  for (int idioma : {0, 1}) {
    SCOPED_TRACE(idioma);
    resetWorld();
    dataDir = flowtest::freshDir(std::to_string(idioma));
    open([&] {
      world().preferences().setInt("idioma", idioma);
      LocalizationGame::setLanguaje(world());
    });
    eng::Object& content = *named("BotonTwitterDev").child(0);
    // The picture sits 44 units further left in Spanish, while the text beside it keeps its place.
    EXPECT_EQ(content.child(0)->getBehaviour<eng::Rect>()->anchoredPosition.x,
              idioma == 0 ? -191.0f : -235.0f);
    EXPECT_EQ(content.child(1)->getBehaviour<eng::Rect>()->anchoredPosition.x, 15.0f);
  }
  // The addresses opened so far are counted first, so that the comparison covers the two taps
  // alone.
  const std::size_t before = backend.openedUrls().size();
  tap("BotonTwitterDev");
  tap("BotonTwitterDev");
  const std::vector<std::string> opened(backend.openedUrls().begin() + static_cast<long>(before),
                                        backend.openedUrls().end());
  // One tap opens both addresses, the app's before the page's, and nothing holds back a repeated
  // tap: two taps give four openings in this order.
  EXPECT_EQ(opened, (std::vector<std::string>{
                        "twitter:///user?screen_name=starwispstudio", "https://x.com/starwispstudio",
                        "twitter:///user?screen_name=starwispstudio", "https://x.com/starwispstudio"}));
}

TEST_F(OptionsTest, BackOnceByButtonOrEsc) {
  for (bool esc : {false, true}) {
    SCOPED_TRACE(esc ? "Esc" : "button");
    resetWorld();
    open();
    if (esc) {
      // The second press comes one frame after the first, before the menu can be counted on to
      // have loaded. It must not start another load.
      backend.pressBack();
      frame();
      backend.pressBack();
      frame();
    } else {
      tap("BotonVolverMenuPrincipal");
      tap("BotonVolverMenuPrincipal");
    }
    ASSERT_TRUE(until([&] { return sceneIs("MenuPrincipal"); }));
    // A second load set off by the repeated press or tap would appear within this wait as another
    // "MenuPrincipal" in the list.
    seconds(2);
    EXPECT_EQ(scenes, (std::vector<std::string>{"MenuOpciones", "MenuPrincipal"}));
  }
}

}  // namespace
