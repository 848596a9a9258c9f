/*
 * Runs the first scene from splash to consent overlay or main menu. onStart prepares the
 * preferences and starts a chain of routines, each waiting before its step and starting the next
 * where there is one. On the consent branch the chain ends with the overlay open, and
 * CargarMenuPrincipal has to be called from outside to go on.
 */
#include "game/menus/PrimeraVezController.hpp"

#include "engine/core/device.hpp"
#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "game/flow/GameControl.hpp"
#include "game/flow/LocalizationGame.hpp"
#include "game/menus/ScreenTexts.hpp"

void PrimeraVezController::describe(eng::TypeBuilder<PrimeraVezController>& t) {
  t.method("CargarNombre", &PrimeraVezController::CargarNombre)
      .method("CargarMenuPrincipal", &PrimeraVezController::CargarMenuPrincipal);
}
ENGINE_REGISTER_TYPE(PrimeraVezController);

void PrimeraVezController::onStart() {
  eng::Preferences& prefs = world().preferences();
  // Later launches skip this block, so the player's stored choices are kept.
  if (prefs.getInt("primeraVez") == 0) {
    prefs.setInt("primeraVezConsent", 0);
    prefs.setInt("Consent", 0);
    prefs.setInt("musicaActivada", 0);
    prefs.setInt("idioma", 0);
    if (world().device().systemLanguage() == "es") prefs.setInt("idioma", 1);
    // Set after the defaults, so the guard goes up once they are written.
    prefs.setInt("primeraVez", 1);
    // The splash and the overlay already speak the language just stored.
    LocalizationGame::setLanguaje(world());
  }
  CargarNombre();
}

eng::Routine PrimeraVezController::IniciarNombre() {
  if (eng::Object* developer = world().findByName("CanvasDeveloper"))
    if (eng::Object* splash = developer->child(0)) splash->setActive(true);
  co_await eng::WaitRealSeconds{kSplash};
  // Read after the splash. The next step adds its own pause, so it comes about 3.5 seconds after
  // the start.
  if (world().preferences().getInt("primeraVezConsent") == 1)
    startRoutine(IniciarMenuPrincipal());
  else
    startRoutine(IniciarConsent());
  co_await eng::WaitFrame{};
}

eng::Routine PrimeraVezController::IniciarConsent() {
  co_await eng::WaitRealSeconds{kPausa};
  if (eng::Object* consent = world().findByName("CanvasConsent")) setChildrenActive(*consent, true);
  co_await eng::WaitFrame{};
}

eng::Routine PrimeraVezController::IniciarMenuPrincipal() {
  co_await eng::WaitRealSeconds{kPausa};
  if (GameControl* gc = world().findByType<GameControl>()) {
    // FadingNextLevel takes no argument, so the target scene is set before it starts. The routine
    // is started on GameControl, not on this object.
    gc->levelName = "MenuPrincipal";
    gc->startRoutine(gc->FadingNextLevel());
  }
  co_await eng::WaitFrame{};
}
