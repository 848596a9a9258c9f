/*
 * Undoes what BotonPausaController::IniciarPausa did, step by step: stopwatch, music, panel, pause
 * flag and game time. The pause button's onFrame also calls TocandoBotonResume for the back key,
 * so both ways of resuming share QuitarPausa.
 */
#include "game/hud/BotonPausaRenaudarController.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "game/audio/AudioEscenarioController.hpp"
#include "game/flow/CheckPause.hpp"
#include "game/flow/LocalizationGame.hpp"
#include "game/hud/BotonPausaController.hpp"
#include "game/hud/TiempoLevelController.hpp"
#include "game/menus/ScreenTexts.hpp"

void BotonPausaRenaudarController::describe(eng::TypeBuilder<BotonPausaRenaudarController>& t) {
  // The null release method matches a control that does all its work on the press.
  describeButton(t, "TocandoBotonResume", &BotonPausaRenaudarController::TocandoBotonResume, "", nullptr,
                 Lock::None, [](const BotonPausaRenaudarController& b, eng::ContractReport& report) {
                   requireText(report, b.object(), {0}, "BotonPausaRenaudarController", "its label");
                 });
  t.method("QuitarPausa", &BotonPausaRenaudarController::QuitarPausa);
}
ENGINE_REGISTER_TYPE(BotonPausaRenaudarController);

void BotonPausaRenaudarController::onStart() {
  BotonController::onStart();
  setText(object(), {0}, LocalizationGame::textoRenaudar);
}

void BotonPausaRenaudarController::QuitarPausa() {
  eng::World& w = world();
  if (auto* tiempo = w.findByType<TiempoLevelController>()) tiempo->IniciarTiempo();
  if (auto* audio = w.findByType<AudioEscenarioController>()) audio->RenaudarMusica();
  // Climbs from this control to the panel and on to the HUD, then takes child 1, the same slot
  // that IniciarPausa activates.
  if (eng::Object* panel = object().parent())
    if (eng::Object* hud = panel->parent())
      if (eng::Object* shown = hud->child(1)) shown->setActive(false);
  // Without this reset the pause button would stay fired, and the next back key would ask for
  // another resume instead of a pause.
  if (auto* pausa = w.findByType<BotonPausaController>()) pausa->AsignarTocado(false);
  if (CheckPause* pause = CheckPause::instance()) pause->RenaudarJuego();
}
