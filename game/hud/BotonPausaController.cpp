/*
 * Starts a pause from two sources, the button's own action and the application's back and focus
 * events, and both end in IniciarPausa. PuedePausar guards both ways in. The shared botonTocado
 * flag doubles as the paused state: onFrame reads it to choose between pausing and resuming, and
 * the resume control clears it through AsignarTocado.
 */
#include "game/hud/BotonPausaController.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "game/audio/AudioEscenarioController.hpp"
#include "game/flow/CheckPause.hpp"
#include "game/hud/BotonPausaRenaudarController.hpp"
#include "game/hud/TiempoLevelController.hpp"
#include "game/player/PlayerController.hpp"

void BotonPausaController::describe(eng::TypeBuilder<BotonPausaController>& t) {
  describeButton(
      t, "TocandoBotonPausa", &BotonPausaController::TocandoBotonPausa, "BotonPausaTocado",
      &BotonPausaController::BotonPausaTocado, Lock::None,
      [](const BotonPausaController& b, eng::ContractReport& report) {
        const eng::Object* hud = b.object().parent();
        const eng::Object* panel = hud ? hud->child(1) : nullptr;
        // The second test catches a layout where the button itself sits at index 1, which
        // IniciarPausa would then activate in place of a panel.
        if (!panel || panel == &b.object()) {
          report.fail(b.object(), "the pause panel must be child 1 of the pause button's parent");
          return;
        }
        if (panel->activeSelf()) report.fail(*panel, "the pause panel must be inactive while the game runs");
        bool resume = false;
        for (const eng::Object* c : panel->children())
          resume =
              resume || (c->name() == "BotonPausaResume" && c->getBehaviour<BotonPausaRenaudarController>());
        if (!resume)
          report.fail(*panel,
                      "the pause panel needs \"BotonPausaResume\" with BotonPausaRenaudarController as a "
                      "direct child");
      });
}
ENGINE_REGISTER_TYPE(BotonPausaController);

bool BotonPausaController::PuedePausar() const {
  const PlayerController* player = world().findByType<PlayerController>();
  // A scene without a player can be paused.
  return !player || (!player->DevuelveMuerto() && !player->DevuelveNivelCompletado());
}

void BotonPausaController::actuar() {
  if (!PuedePausar()) {
    // Left set, the flag would make onFrame treat the next back key as a resume.
    botonTocado = false;  // the press is ignored; the button stays ready
    return;
  }
  startRoutine(IniciarPausa());
}

void BotonPausaController::onFrame() {
  BotonController::onFrame();
  const eng::AppEvents& events = world().appEvents();
  if (bloqueado || (!events.back && !events.focusLost)) return;
  if (!botonTocado) {
    if (!PuedePausar()) return;
    // This path does not pass through actuar, so it marks the button itself. While the flag stays
    // set, a further focus loss does nothing and a back key resumes.
    botonTocado = true;
    startRoutine(IniciarPausa());
  } else if (events.back) {
    if (auto* resume = world().findByType<BotonPausaRenaudarController>()) resume->TocandoBotonResume();
  }
}

// Everything happens before the single co_await, so no frame passes between stopping the stopwatch
// and showing the panel.
eng::Routine BotonPausaController::IniciarPausa() {
  eng::World& w = world();
  if (auto* tiempo = w.findByType<TiempoLevelController>()) tiempo->DetenerTiempo();
  if (auto* audio = w.findByType<AudioEscenarioController>()) audio->PausarMusica();
  if (CheckPause* pause = CheckPause::instance()) pause->PausarJuego();
  if (eng::Object* hud = object().parent())
    if (eng::Object* panel = hud->child(1)) panel->setActive(true);
  co_await eng::WaitFrame{};
}
