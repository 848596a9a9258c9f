/*
 * Opens two addresses for one tap and lays out the button's icon and label by language. The layout
 * is done once in onStart, from fixed x positions, while a release goes through actuar into the
 * IniciarTwitter routine. The contract in describe checks the same two child paths that onStart
 * moves.
 */
#include "game/menus/BotonOpcionesTwitterDevController.hpp"

#include "engine/core/device.hpp"
#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/rect.hpp"
#include "game/flow/LocalizationGame.hpp"
#include "game/menus/Addresses.hpp"
#include "game/menus/ScreenTexts.hpp"

void BotonOpcionesTwitterDevController::describe(eng::TypeBuilder<BotonOpcionesTwitterDevController>& t) {
  describeButton(t, "TocandoBotonTwitterDev", &BotonOpcionesTwitterDevController::TocandoBotonTwitterDev,
                 "BotonTwitterDevTocado", &BotonOpcionesTwitterDevController::BotonTwitterDevTocado,
                 Lock::Outside, [](const BotonOpcionesTwitterDevController& b, eng::ContractReport& report) {
                   // Indexes 0 and 1 give the paths {0, 0} and {0, 1}; a missing child and a child
                   // without a Rect are reported with the same message.
                   for (std::size_t i = 0; i < 2; ++i) {
                     const eng::Object* part = childAt(b.object(), {0, i});
                     if (!part || !part->getBehaviour<eng::Rect>())
                       report.fail(b.object(),
                                   "BotonTwitterDev needs a Rect at child 0 / child " + std::to_string(i));
                   }
                 });
}
ENGINE_REGISTER_TYPE(BotonOpcionesTwitterDevController);

namespace {
// Accepts null, so a missing part is skipped. It writes both coordinates, so an authored y is
// replaced by 0.
void place(eng::Object* part, float x) {
  if (auto* rect = part ? part->getBehaviour<eng::Rect>() : nullptr) rect->anchoredPosition = {x, 0};
}
}  // namespace

void BotonOpcionesTwitterDevController::onStart() {
  // This override replaces the base version, so the base start has to be called explicitly.
  BotonController::onStart();
  // The language the labels show this run (the stored one, or --lang).
  const int idioma = LocalizationGame::DevuelveLenguaje();
  // With another language value the authored positions stay as they are.
  if (idioma != 0 && idioma != 1) return;
  // Language 0 puts the first part at x -191 and language 1 at -235; the second part goes to 15 in
  // both.
  place(childAt(object(), {0, 0}), idioma == 0 ? kIconoIngles : kIconoEspanol);
  place(childAt(object(), {0, 1}), kTexto);
}

eng::Routine BotonOpcionesTwitterDevController::IniciarTwitter() {
  eng::World& w = world();
  const float antes = w.time().timeSinceSceneLoad();
  w.device().openUrl(direcciones::urlTwitterApp);
  // Both readings fall in the same frame: the web page opens every time, after the app address.
  if (w.time().timeSinceSceneLoad() <= antes + 1.0f) w.device().openUrl(direcciones::urlTwitterWeb);
  co_await eng::WaitFrame{};
}
