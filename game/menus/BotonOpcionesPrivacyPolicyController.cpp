/*
 * Brings the consent overlay back from the options screen: a finished press reaches actuar, which
 * starts a short routine that switches on the children of "CanvasConsent".
 */
#include "game/menus/BotonOpcionesPrivacyPolicyController.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "game/menus/ScreenTexts.hpp"

void BotonOpcionesPrivacyPolicyController::describe(
    eng::TypeBuilder<BotonOpcionesPrivacyPolicyController>& t) {
  describeButton(t, "TocandoBotonPrivacyPolicy",
                 &BotonOpcionesPrivacyPolicyController::TocandoBotonPrivacyPolicy, "BotonPrivacyPolicyTocado",
                 &BotonOpcionesPrivacyPolicyController::BotonPrivacyPolicyTocado, Lock::Outside);
}
ENGINE_REGISTER_TYPE(BotonOpcionesPrivacyPolicyController);

eng::Routine BotonOpcionesPrivacyPolicyController::IniciarPrivacy() {
  // The canvas is looked up by name at each release, and a scene without it leaves the tap with no
  // effect on the screen.
  if (eng::Object* consent = world().findByName("CanvasConsent")) setChildrenActive(*consent, true);
  co_await eng::WaitFrame{};
}
