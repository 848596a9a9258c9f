#pragma once
// The ghost switch of the options screen ("BotonFantasma"): shows or hides the ghost of the best
// run in the levels (FantasmaController), which is shown by default. Shrink and a restarted click on
// every press, never locks itself. Hidden dims the button's background (the Image of child 0) to
// alpha 0.5, as the sound toggle does; each tap stores "fantasmaOculto" (1 hidden, 0 shown), which
// the next level reads. A stored value other than 0 or 1 reads as shown.

#include "engine/core/fwd.hpp"
#include "engine/core/object_ref.hpp"
#include "game/menus/BotonController.hpp"

class BotonOpcionesFantasmaController : public BotonController {
 public:
  BotonOpcionesFantasmaController()
      : BotonController({"BotonFantasma", Respuesta::SonidoReiniciado, false, false}) {}

  void TocandoBotonFantasma() { pulsar(); }
  void BotonFantasmaTocado() { soltar(); }
  eng::Routine CambiarFantasma();
  bool DevuelveFantasmaActivado() const { return fantasmaActivado; }

  static constexpr float kAlfaApagado = 0.5f;

  static void describe(eng::TypeBuilder<BotonOpcionesFantasmaController>& t);

 protected:
  void actuar() override { startRoutine(CambiarFantasma()); }
  void onStart() override;

 private:
  void mostrar(bool activado);

  bool fantasmaActivado = true;
  eng::Handle<eng::Image> imagenBoton;
  eng::Color _colorBoton;
};
