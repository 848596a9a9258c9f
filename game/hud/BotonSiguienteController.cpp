/*
 * Clears the run data kept in DataManager, then either advances through GameControl or opens the
 * rate prompt in the current scene. The reset comes first, so it holds on both branches.
 */
#include "game/hud/BotonSiguienteController.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "game/flow/DataManager.hpp"
#include "game/flow/GameControl.hpp"

#include <vector>

void BotonSiguienteController::describe(eng::TypeBuilder<BotonSiguienteController>& t) {
  describeButton(t, "TocandoBotonSiguiente", &BotonSiguienteController::TocandoBotonSiguiente,
                 "BotonSiguienteTocado", &BotonSiguienteController::BotonSiguienteTocado);
}
ENGINE_REGISTER_TYPE(BotonSiguienteController);

eng::Routine BotonSiguienteController::Siguiente() {
  eng::World& w = world();
  DataManager* data = w.findByType<DataManager>();
  if (data) {
    data->ReiniciarIntentos();
    data->AsignarTiempoCambioParteMiliS(0);
    data->AsignarTiempoCambioParteSeconds(0);
    data->AsignarTiempoCambioParteMinutes(0);
  }
  if (GameControl* gc = w.findByType<GameControl>()) {
    // World 1 always moves on directly. From world 2 the prompt opens unless DataManager reports
    // it as shown, so a missing DataManager also leads to the prompt.
    if (gc->worldNumber < 2 || (data && data->DevuelveRateMostrado())) {
      gc->SiguienteNivel();
    } else if (eng::Object* rate = w.findByName("CanvasRate")) {
      // Looping over a copy keeps the iteration valid if a hook adds or removes children.
      const std::vector<eng::Object*> children = rate->children();  // activation may run hooks
      for (eng::Object* c : children) c->setActive(true);
      // The animator is reached after the children are active, so its flag is set on a panel
      // already switched on.
      if (eng::Object* panel = rate->child(1))
        if (auto* animator = panel->getBehaviour<eng::Animator>()) animator->setBool("Iniciar", true);
    }
  }
  co_await eng::WaitFrame{};
}
