/*
 * Holds no run-time logic, only a contract that checks the star trigger on the panel's Animator
 * and the panel's place in the completion screen.
 */
#include "game/hud/PanelEstrellaController.hpp"

#include "engine/anim/anim_controller.hpp"
#include "engine/anim/anim_system.hpp"
#include "engine/anim/animator.hpp"
#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"

void PanelEstrellaController::describe(eng::TypeBuilder<PanelEstrellaController>& t) {
  t.contract([](const PanelEstrellaController& p, eng::ContractReport& report) {
    const eng::Object& o = p.object();
    const eng::Animator* animator = o.getBehaviour<eng::Animator>();
    std::string error;
    // Without an Animator the controller is null, which the next test reports just like a missing
    // trigger.
    const auto controller =
        animator ? o.world().system<eng::AnimSystem>().controller(animator->controller, error) : nullptr;
    // A negative index means the name is unknown, so that test must come before the index is used;
    // a parameter of this name with another type fails too.
    if (!controller || controller->findParam("IniciarEstrellas") < 0 ||
        controller->params[static_cast<std::size_t>(controller->findParam("IniciarEstrellas"))].type !=
            eng::AnimParamType::Trigger)
      report.fail(o,
                  "the star panel needs an Animator whose controller has the trigger \"IniciarEstrellas\"");
    const eng::Object* screen = o.parent();
    // The child count is looked at only once the parent is known to be the right screen.
    if (!screen || screen->name() != "CanvasLevelComplete" || screen->child(1) != &o)
      report.fail(o, "the star panel must be child 1 of \"CanvasLevelComplete\"");
    else if (screen->childCount() < 6)
      report.fail(*screen, "the level complete screen shows children 0 to 5; it has " +
                               std::to_string(screen->childCount()));
  });
}
ENGINE_REGISTER_TYPE(PanelEstrellaController);
