/*
 * Turns a tap on the main menu into a scene load. Once the base class accepts the release,
 * CompruebaNivel stops the music, reads the stored world from DataManager, maps it to a scene name
 * and hands that name to GameControl. An empty name from the mapping means that nothing is to be
 * loaded.
 */
#include "game/menus/BotonComenzarController.hpp"

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "game/audio/AudioEscenarioController.hpp"
#include "game/flow/DataManager.hpp"
#include "game/flow/GameControl.hpp"
#include "game/flow/LocalizationGame.hpp"
#include "game/menus/ScreenTexts.hpp"

void BotonComenzarController::describe(eng::TypeBuilder<BotonComenzarController>& t) {
  describeButton(t, "TocandoBotonComenzar", &BotonComenzarController::TocandoBotonComenzar,
                 "BotonComenzarTocado", &BotonComenzarController::BotonComenzarTocado, Lock::None,
                 [](const BotonComenzarController& b, eng::ContractReport& report) {
                   requireText(report, b.object(), {0}, "BotonComenzarController", "its label");
                 });
}
ENGINE_REGISTER_TYPE(BotonComenzarController);

// World 3 gives "Level3.1", while 0 or 8 fails both tests and gives an empty string.
std::string BotonComenzarController::escenaDelMundo(int mundo) {
  if (mundo >= 1 && mundo <= 6) return "Level" + std::to_string(mundo) + ".1";
  if (mundo == 7) return "Level6.1";
  return {};
}

void BotonComenzarController::onStart() {
  BotonController::onStart();
  setText(object(), {0}, LocalizationGame::textoTocaParaEmpezar);
}

eng::Routine BotonComenzarController::CompruebaNivel() {
  eng::World& w = world();
  if (auto* audio = w.findByType<AudioEscenarioController>()) audio->QuitarCancion();
  // Without a DataManager the fallback of 1 leads to "Level1.1".
  int mundo = 1;
  if (const DataManager* data = w.findByType<DataManager>()) mundo = data->DevuelveMundo();
  std::string escena = escenaDelMundo(mundo);
  // The empty test keeps an out-of-range world from being sent to "GameOver"; only a name that was
  // built but has no scene is replaced.
  if (!escena.empty() && !w.hasScene(escena)) {
    eng::logInfo("world ", mundo, " has no scene \"", escena, "\" yet; going to the end of the game");
    escena = "GameOver";
  }
  if (!escena.empty())
    if (GameControl* gc = w.findByType<GameControl>()) gc->CargarNivel(escena);
  co_await eng::WaitFrame{};
}
