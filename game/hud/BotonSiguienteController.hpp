#pragma once
// The next button of the level complete screen ("BotonSiguiente"): a fade-in, one-shot button.
// Its action starts the world run afresh (attempts back to 1, carried time 0) and goes on to the
// next world, or first to the rate prompt after world 2 and later until the player has rated.

#include "engine/core/fwd.hpp"
#include "game/menus/BotonController.hpp"

class BotonSiguienteController : public BotonController {
 public:
  BotonSiguienteController() : BotonController({"BotonSiguiente", Respuesta::ParaAnimacion, true, true}) {}

  void TocandoBotonSiguiente() { pulsar(); }
  void BotonSiguienteTocado() { soltar(); }
  eng::Routine Siguiente();

  static void describe(eng::TypeBuilder<BotonSiguienteController>& t);

 protected:
  void actuar() override { startRoutine(Siguiente()); }
};
