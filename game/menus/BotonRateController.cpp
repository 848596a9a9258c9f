/*
 * Sends the player to the store page and then turns the rate prompt into a thank-you. actuar opens
 * the address and records the flag straight away, then leaves the visual change to a routine that
 * waits first.
 */
#include "game/menus/BotonRateController.hpp"

#include "engine/core/device.hpp"
#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "game/flow/DataManager.hpp"
#include "game/flow/LocalizationGame.hpp"
#include "game/menus/Addresses.hpp"
#include "game/menus/ScreenTexts.hpp"

void BotonRateController::describe(eng::TypeBuilder<BotonRateController>& t) {
  describeButton(t, "TocandoBotonRate", &BotonRateController::TocandoBotonRate, "BotonRateTocado",
                 &BotonRateController::BotonRateTocado, Lock::None,
                 [](const BotonRateController& b, eng::ContractReport& report) {
                   requireText(report, b.object(), {0, 0}, "BotonRateController", "its label");
                 });
}
ENGINE_REGISTER_TYPE(BotonRateController);

void BotonRateController::onStart() {
  BotonController::onStart();
  setText(object(), {0, 0}, LocalizationGame::palabraRate);
}

void BotonRateController::actuar() {
  eng::World& w = world();
  w.device().openUrl(direcciones::storeUrl(w.applicationId()));
  // Recorded before the routine starts, so the flag doesn't depend on the thanks ever being shown.
  if (DataManager* data = w.findByType<DataManager>()) data->AsignarRateMostrado(true);
  startRoutine(IniciarAgradecimiento());
}

eng::Routine BotonRateController::IniciarAgradecimiento() {
  co_await eng::WaitRealSeconds{kEsperaGracias};
  // The prompt is looked up after the wait, so no object pointer is held across the suspension.
  eng::Object* rate = world().findByName("CanvasRate");
  eng::Object* panel = rate ? rate->child(1) : nullptr;
  if (!panel) co_return;
  // These are indexes into the panel, child 1 of "CanvasRate"; an absent child is skipped and the
  // others still change.
  for (std::size_t i : {1, 2, 3, 5})
    if (eng::Object* c = panel->child(i)) c->setActive(false);
  for (std::size_t i : {4, 6})
    if (eng::Object* c = panel->child(i)) c->setActive(true);
}
