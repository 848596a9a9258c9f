/*
 * Runs a platform along its waypoints once per order. AsignarMover resets the index, aims at
 * waypoint 0 and clears recorridoCompleto; the physics steps then lead it from one waypoint to the
 * next until the last arrival drops mover and sets recorridoCompleto again, which makes it ready
 * for a new order.
 */
#include "game/platforms/PlataformaRecorridoMovibleMultipleController.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "game/platforms/SceneryRules.hpp"
#include "game/player/PlayerController.hpp"

void PlataformaRecorridoMovibleMultipleController::describe(
    eng::TypeBuilder<PlataformaRecorridoMovibleMultipleController>& t) {
  using P = PlataformaRecorridoMovibleMultipleController;
  t.field("speed", &P::speed)
      .check(escenario::positive(&P::speed, "speed"))
      .method("AsignarMover", &P::AsignarMover)
      .contract([](const P& p, eng::ContractReport& r) {
        escenario::pathContract(p.object(), "PlataformaRecorridoMovibleMultipleController", r);
      });
}
ENGINE_REGISTER_TYPE(PlataformaRecorridoMovibleMultipleController);

void PlataformaRecorridoMovibleMultipleController::onStart() {
  _player = world().findByType<PlayerController>();
  tomarRecorrido();
}

void PlataformaRecorridoMovibleMultipleController::AsignarMover() {
  if (waypointCount() == 0) return;  // nothing to travel: the run stays complete
  contadorPos = 0;
  aimAt(0);
  recorridoCompleto = false;
  mover = true;
}

void PlataformaRecorridoMovibleMultipleController::onPhysicsStep() {
  if (!mover || held()) return;
  if (!avanzar()) return;
  if (contadorPos < waypointCount() - 1) {
    aimAt(++contadorPos);
    return;
  }
  // Reached only on arrival at the last index: with 3 waypoints the arrivals at 0 and 1 return
  // above, and the one at 2 ends the run.
  mover = false;
  recorridoCompleto = true;
}
