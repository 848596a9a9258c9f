/*
 * Closes the credits overlay by deactivating the first two children of the button's parent. The
 * release handler reaches QuitarCreditos through the base class, which calls actuar once its hit
 * test passes. The contract checks the place in the tree that the routine relies on.
 */
#include "game/menus/BotonCerrarCreditosController.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"

void BotonCerrarCreditosController::describe(eng::TypeBuilder<BotonCerrarCreditosController>& t) {
  describeButton(t, "TocandoBotonCerrarCreditos", &BotonCerrarCreditosController::TocandoBotonCerrarCreditos,
                 "BotonCerrarCreditosTocado", &BotonCerrarCreditosController::BotonCerrarCreditosTocado,
                 Lock::None, [](const BotonCerrarCreditosController& b, eng::ContractReport& report) {
                   const eng::Object* parent = b.object().parent();
                   // The credits button finds the overlay by this name and activates only children
                   // 0 and 1, so a button placed elsewhere would not appear with it.
                   if (!parent || parent->name() != "CanvasCreditos")
                     report.fail(b.object(),
                                 "BotonCerrarCreditos must be a direct child of \"CanvasCreditos\"");
                   else if (parent->child(0) != &b.object() && parent->child(1) != &b.object())
                     report.fail(b.object(),
                                 "BotonCerrarCreditos must be child 0 or 1 of \"CanvasCreditos\", which the "
                                 "credits button shows");
                 });
}
ENGINE_REGISTER_TYPE(BotonCerrarCreditosController);

eng::Routine BotonCerrarCreditosController::QuitarCreditos() {
  // In a valid layout the button is one of these two children, so the loop deactivates its own
  // object too.
  if (eng::Object* parent = object().parent())
    for (std::size_t i = 0; i < 2; ++i)
      if (eng::Object* c = parent->child(i)) c->setActive(false);
  co_await eng::WaitFrame{};
}
