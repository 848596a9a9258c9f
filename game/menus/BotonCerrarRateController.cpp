/*
 * Dismisses the rate prompt and moves the game on. The label gets its text at start; after an
 * accepted release, the routine started by actuar clears the panel's animator flag, waits, and
 * then calls SiguienteNivel.
 */
#include "game/menus/BotonCerrarRateController.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "game/flow/GameControl.hpp"
#include "game/flow/LocalizationGame.hpp"
#include "game/menus/ScreenTexts.hpp"

void BotonCerrarRateController::describe(eng::TypeBuilder<BotonCerrarRateController>& t) {
  describeButton(t, "TocandoBotonCerrarRate", &BotonCerrarRateController::TocandoBotonCerrarRate,
                 "BotonCerrarRateTocado", &BotonCerrarRateController::BotonCerrarRateTocado, Lock::None,
                 [](const BotonCerrarRateController& b, eng::ContractReport& report) {
                   requireText(report, b.object(), {0, 0}, "BotonCerrarRateController", "its label");
                 });
}
ENGINE_REGISTER_TYPE(BotonCerrarRateController);

void BotonCerrarRateController::onStart() {
  // This override replaces the base onStart, so without the call the base class's own setup would
  // be skipped.
  BotonController::onStart();
  setText(object(), {0, 0}, LocalizationGame::mensajeOk);
}

eng::Routine BotonCerrarRateController::CerrarRate() {
  // When the canvas, its child 1 or the Animator is missing, only the animation is skipped; the
  // wait and the next world still follow.
  if (eng::Object* rate = world().findByName("CanvasRate"))
    if (eng::Object* panel = rate->child(1))
      if (auto* animator = panel->getBehaviour<eng::Animator>()) animator->setBool("Iniciar", false);
  co_await eng::WaitRealSeconds{kEsperaCierre};
  // GameControl is looked up after the wait, so no pointer to it is held while the routine is
  // suspended.
  if (GameControl* gc = world().findByType<GameControl>()) gc->SiguienteNivel();
  co_await eng::WaitFrame{};
}
