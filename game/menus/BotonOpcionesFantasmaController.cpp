/*
 * Flips the ghost setting and shows it through the opacity of the button's background. onStart
 * takes the Image and its authored colour, then displays the stored state; a tap goes through
 * mostrar and writes the result under the key that FantasmaController defines.
 */
#include "game/menus/BotonOpcionesFantasmaController.hpp"

#include "engine/core/object.hpp"
#include "engine/core/preferences.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/image.hpp"
#include "game/menus/ScreenTexts.hpp"
#include "game/player/FantasmaController.hpp"

void BotonOpcionesFantasmaController::describe(eng::TypeBuilder<BotonOpcionesFantasmaController>& t) {
  describeButton(t, "TocandoBotonFantasma", &BotonOpcionesFantasmaController::TocandoBotonFantasma,
                 "BotonFantasmaTocado", &BotonOpcionesFantasmaController::BotonFantasmaTocado, Lock::Outside,
                 [](const BotonOpcionesFantasmaController& b, eng::ContractReport& report) {
                   const eng::Object* fondo = childAt(b.object(), {0});
                   if (!fondo || !fondo->getBehaviour<eng::Image>())
                     report.fail(b.object(), "BotonFantasma needs an Image on child 0");
                 });
}
ENGINE_REGISTER_TYPE(BotonOpcionesFantasmaController);

void BotonOpcionesFantasmaController::onStart() {
  BotonController::onStart();
  if (eng::Object* o = childAt(object(), {0})) imagenBoton = o->getBehaviour<eng::Image>();
  // The colour must be read before mostrar runs, since mostrar builds its tint from _colorBoton
  // and would otherwise paint the default colour over the authored one.
  if (const eng::Image* i = imagenBoton.get()) _colorBoton = i->color;
  mostrar(world().preferences().getInt(FantasmaController::kClaveOculto) != 1);
}

void BotonOpcionesFantasmaController::mostrar(bool activado) {
  fantasmaActivado = activado;
  if (eng::Image* i = imagenBoton.get()) i->color = _colorBoton.withAlpha(activado ? 1.0f : kAlfaApagado);
}

eng::Routine BotonOpcionesFantasmaController::CambiarFantasma() {
  mostrar(!fantasmaActivado);
  // The field was already flipped by mostrar, so the new state is stored: a tap while shown makes
  // it false and writes 1.
  world().preferences().setInt(FantasmaController::kClaveOculto, fantasmaActivado ? 0 : 1);
  co_await eng::WaitFrame{};
}
