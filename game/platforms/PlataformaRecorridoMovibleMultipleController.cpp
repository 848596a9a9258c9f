#include "game/platforms/PlataformaRecorridoMovibleMultipleController.hpp"

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "game/platforms/ReglasEscenario.hpp"
#include "game/player/PlayerController.hpp"

void PlataformaRecorridoMovibleMultipleController::describe(
    eng::TypeBuilder<PlataformaRecorridoMovibleMultipleController>& t) {
  using P = PlataformaRecorridoMovibleMultipleController;
  t.field("speed", &P::speed)
      .check(escenario::positivo(&P::speed, "speed"))
      .method("AsignarMover", &P::AsignarMover)
      .contract([](const P& p, eng::ContractReport& r) {
        escenario::contratoRecorrido(p.object(), "PlataformaRecorridoMovibleMultipleController", r);
      });
}
ENGINE_REGISTER_TYPE(PlataformaRecorridoMovibleMultipleController);

void PlataformaRecorridoMovibleMultipleController::onStart() {
  _player = world().findByType<PlayerController>();
  tomarRecorrido();
}

void PlataformaRecorridoMovibleMultipleController::AsignarMover() {
  if (puntos() == 0) return;  // nothing to travel: the run stays complete
  contadorPos = 0;
  apuntar(0);
  recorridoCompleto = false;
  mover = true;
}

void PlataformaRecorridoMovibleMultipleController::onPhysicsStep() {
  if (!mover || retenido()) return;
  if (!avanzar()) return;
  if (contadorPos < puntos() - 1) {
    apuntar(++contadorPos);
    return;
  }
  mover = false;
  recorridoCompleto = true;
}
