/*
 * Exposes the button's press and release by name and restarts through DejarNivel, with the first
 * part as the destination.
 */
#include "game/hud/BotonRepetirController.hpp"

#include "engine/core/world.hpp"
#include "game/hud/DejarNivel.hpp"

void BotonRepetirController::describe(eng::TypeBuilder<BotonRepetirController>& t) {
  t.method("TocandoBotonRepetir", &BotonRepetirController::TocandoBotonRepetir)
      .method("BotonRepetirTocado", &BotonRepetirController::BotonRepetirTocado)
      .contract([](const BotonRepetirController& b, eng::ContractReport& report) {
        // These names repeat the ones registered above, so a rename must change both.
        b.comprobarForma(report, "TocandoBotonRepetir", "BotonRepetirTocado");
      });
}
ENGINE_REGISTER_TYPE(BotonRepetirController);

void BotonRepetirController::ReiniciarNivel() { DejarNivel(world(), DestinoNivel::PrimeraParte); }
