/*
 * Switches the interface language and keeps the idioma field, the visible flag and the stored
 * preference in step. onStart loads the preference into the field and shows it. A tap changes the
 * field first, because both the flags and the stored value are taken from it.
 */
#include "game/menus/BotonOpcionesCambiarIdiomaController.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "game/flow/LocalizationGame.hpp"
#include "game/menus/ScreenTexts.hpp"

void BotonOpcionesCambiarIdiomaController::describe(
    eng::TypeBuilder<BotonOpcionesCambiarIdiomaController>& t) {
  t.field("imagenIdiomaENG", &BotonOpcionesCambiarIdiomaController::imagenIdiomaENG)
      .field("imagenIdiomaESP", &BotonOpcionesCambiarIdiomaController::imagenIdiomaESP);
  describeButton(
      t, "TocandoBotonCambiarIdioma", &BotonOpcionesCambiarIdiomaController::TocandoBotonCambiarIdioma,
      "BotonCambiarIdiomaTocado", &BotonOpcionesCambiarIdiomaController::BotonCambiarIdiomaTocado,
      Lock::Outside, [](const BotonOpcionesCambiarIdiomaController& b, eng::ContractReport& report) {
        const eng::Object* holder = childAt(b.object(), {0, 0});
        // Each flag is checked separately, so two bad references give two reports. The holder must
        // be the direct parent; a flag nested deeper is reported as well.
        for (const eng::ObjectRef* flag : {&b.imagenIdiomaENG, &b.imagenIdiomaESP})
          if (!*flag || !holder || (*flag)->parent() != holder)
            report.fail(b.object(),
                        "imagenIdiomaENG and imagenIdiomaESP must name two pictures inside the flag "
                        "holder (child 0 / child 0)");
      });
}
ENGINE_REGISTER_TYPE(BotonOpcionesCambiarIdiomaController);

void BotonOpcionesCambiarIdiomaController::onStart() {
  BotonController::onStart();
  idioma = world().preferences().getInt("idioma");
  mostrar();
}

void BotonOpcionesCambiarIdiomaController::mostrar() {
  // For an unknown value both flags stay as they are; without this return, both would be
  // deactivated.
  if (idioma != 0 && idioma != 1) return;
  if (eng::Object* eng = imagenIdiomaENG.get()) eng->setActive(idioma == 0);
  if (eng::Object* esp = imagenIdiomaESP.get()) esp->setActive(idioma == 1);
}

eng::Routine BotonOpcionesCambiarIdiomaController::CambiarIdioma() {
  if (idioma <= 1) {
    // From 0 the sum is 1 and is kept; from 1 the sum is 2, which wraps to 0. A stored -1 also
    // becomes 0.
    idioma = idioma + 1 > 1 ? 0 : idioma + 1;
    mostrar();
    world().preferences().setInt("idioma", idioma);
    LocalizationGame::forzarIdioma(-1);
  }
  co_await eng::WaitFrame{};
}
