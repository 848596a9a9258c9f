/*
 * Registers the options button's pointer handlers under the names its PointerEvents must use,
 * together with its layout check; the tap itself runs through BotonController.
 */
#include "game/menus/BotonOpcionesController.hpp"

#include "engine/core/world.hpp"

void BotonOpcionesController::describe(eng::TypeBuilder<BotonOpcionesController>& t) {
  t.method("TocandoBotonOpciones", &BotonOpcionesController::TocandoBotonOpciones)
      .method("BotonOpcionesTocado", &BotonOpcionesController::BotonOpcionesTocado)
      .contract([](const BotonOpcionesController& b, eng::ContractReport& report) {
        b.comprobarForma(report, "TocandoBotonOpciones", "BotonOpcionesTocado");
      });
}
ENGINE_REGISTER_TYPE(BotonOpcionesController);
