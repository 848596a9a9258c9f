/*
 * Passes the button's action on to DejarNivel with the PrimeraParte target, so a restart from a
 * later part also goes back to the first one.
 */
#include "game/hud/BotonRepetirController.hpp"

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "game/hud/DejarNivel.hpp"

void BotonRepetirController::describe(eng::TypeBuilder<BotonRepetirController>& t) {
  describeButton(t, "TocandoBotonRepetir", &BotonRepetirController::TocandoBotonRepetir, "BotonRepetirTocado",
                 &BotonRepetirController::BotonRepetirTocado);
}
ENGINE_REGISTER_TYPE(BotonRepetirController);

void BotonRepetirController::ReiniciarNivel() { DejarNivel(world(), DestinoNivel::PrimeraParte); }
