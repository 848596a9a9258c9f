#include "game/hud/PanelEstrellaController.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/object.hpp"

void PanelEstrellaController::describe(eng::TypeBuilder<PanelEstrellaController>& t) {
  t.contract([](const PanelEstrellaController& p, eng::ContractReport& report) {
    const eng::Object& o = p.object();
    if (!o.getBehaviour<eng::Animator>())
      report.fail(o, "the star panel needs the Animator that \"IniciarEstrellas\" starts");
    const eng::Object* screen = o.parent();
    if (!screen || screen->name() != "CanvasLevelComplete" || screen->child(1) != &o)
      report.fail(o, "the star panel must be child 1 of \"CanvasLevelComplete\"");
    else if (screen->childCount() < 6)
      report.fail(*screen, "the level complete screen shows children 0 to 5; it has " +
                               std::to_string(screen->childCount()));
  });
}
ENGINE_REGISTER_TYPE(PanelEstrellaController);
