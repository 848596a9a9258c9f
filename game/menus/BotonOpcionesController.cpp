/*
 * Registers the options button with its press and release handlers, adding no layout checks of its
 * own and no outside lock.
 */
#include "game/menus/BotonOpcionesController.hpp"

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"

void BotonOpcionesController::describe(eng::TypeBuilder<BotonOpcionesController>& t) {
  describeButton(t, "TocandoBotonOpciones", &BotonOpcionesController::TocandoBotonOpciones,
                 "BotonOpcionesTocado", &BotonOpcionesController::BotonOpcionesTocado);
}
ENGINE_REGISTER_TYPE(BotonOpcionesController);
