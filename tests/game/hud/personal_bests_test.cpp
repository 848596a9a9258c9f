// Personal bests as a player makes them: a world played from its first part to its level complete
// screen counts, and the screen and the main menu show the bests in the player's language.

#include "engine/core/files.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/DataManager.hpp"
#include "game/flow/LocalizationGame.hpp"
#include "game/flow/MejoresMarcas.hpp"
#include "game/hazards/EstrellaController.hpp"
#include "game/hud/RegistroCarrera.hpp"
#include "game/player/gameplay_fixture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

class PersonalBests : public playtest::GameplayTest {
 protected:
  void SetUp() override {
    GameplayTest::SetUp();
    RegistroCarrera::OlvidarCarrera();
  }
  void TearDown() override { LocalizationGame::setEnglish(); }

  // Takes the wisp to each star of the part in turn; true once the part is finished.
  bool collectEveryStar() {
    eng::Object* stars = world().findByName("Estrellas");
    if (!stars) return false;
    for (eng::Object* star : stars->children()) {
      if (star->getBehaviour<EstrellaController>()->DevuelveEstrellaCogida()) continue;
      player()->object().setPosition(star->position());
      realSeconds(0.1);
    }
    realSeconds(0.1);
    return player()->DevuelveNivelCompletado();
  }
  // Plays the world's parts from `first` to its level complete screen, dying `deaths` times in the
  // first part, waiting `extraSeconds` of play in each part; the shown bests text.
  std::string playWorld(const std::string& first, int deaths = 0, double extraSeconds = 0) {
    openLevel(first);
    for (int d = 0; d < deaths; ++d) {
      const std::string scene = world().sceneName();
      player()->AsignaMuerto(true);
      realSeconds(5, [&] {
        return world().sceneName() == scene && player() && player()->started() &&
               !player()->DevuelvePausado() && !player()->DevuelveMuerto();
      });
    }
    for (int part = 0; part < 6; ++part) {
      realSeconds(extraSeconds);
      const std::string scene = world().sceneName();
      EXPECT_TRUE(collectEveryStar()) << scene;
      realSeconds(5, [&] { return world().sceneName() != scene; });
      if (world().sceneName() == scene) break;  // the last part: its level complete screen
      openLevel(world().sceneName());
    }
    realSeconds(4);
    eng::Object* text = world().findByName("TextoMarcas");
    EXPECT_NE(text, nullptr) << "no bests on the level complete screen of " << world().sceneName();
    return text ? text->getBehaviour<eng::Text>()->text : "";
  }
  std::string menuText() {
    EXPECT_TRUE(world().loadSceneNow("MenuPrincipal"));
    frames(2);
    return world().findByName("TextoMarcas")->getBehaviour<eng::Text>()->text;
  }
  std::optional<MejoresMarcas::Marca> best(int w) {
    return MejoresMarcas(MejoresMarcas::pathIn(dataDir)).DevuelveMarca(w);
  }
};

TEST_F(PersonalBests, AWholeRunSetsBothBestsAndAWorseOneShowsThemUnmarked) {
  const std::string first = playWorld("Level1.1");
  const auto set = best(1);
  ASSERT_TRUE(set);
  EXPECT_EQ(set->intentos, 1);
  EXPECT_GT(set->centesimas, 0);
  const std::string clock = MejoresMarcas::formatoReloj(set->centesimas);
  EXPECT_EQ(first, "Best time " + clock +
                       "  <color=#FFD23F>\u2605 New best!</color>\nFewest attempts x1  "
                       "<color=#FFD23F>\u2605 New best!</color>");
  const auto save = eng::files::readAll(dataDir + "/save.dat");

  // Slower, with a death: neither best moves, and the screen shows the kept ones without a mark.
  const std::string second = playWorld("Level1.1", 1, 1.0);
  EXPECT_EQ(best(1), set);
  EXPECT_EQ(second, "Best time " + clock + "\nFewest attempts x1");
  EXPECT_EQ(eng::files::readAll(dataDir + "/save.dat"), save) << "the bests never write the save";

  // The menu shows the world reached (2 now, never finished) and, once it has them, its bests.
  EXPECT_EQ(menuText(), "");
  MejoresMarcas(MejoresMarcas::pathIn(dataDir)).RegistrarCarrera(2, {6507, 4});
  world().preferences().setInt("idioma", 1);
  EXPECT_EQ(menuText(), "Mejor tiempo 01:05.07\nMenos intentos x4");
}

TEST_F(PersonalBests, ARunEnteredPastTheFirstPartLeavesTheBestsAlone) {
  EXPECT_EQ(playWorld("Level1.2"), "");
  EXPECT_FALSE(eng::files::exists(MejoresMarcas::pathIn(dataDir)));
}

}  // namespace
