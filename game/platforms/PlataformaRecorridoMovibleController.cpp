/*
 * Moves a platform round a closed loop of waypoints. onStart takes the path only when mover is set
 * and starts the delay routine, whose one effect is to raise tiempoEsperado; until then the
 * physics step returns at once. After that each step calls avanzar, and a true result picks the
 * next index and aims the platform at it.
 */
#include "game/platforms/PlataformaRecorridoMovibleController.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "game/platforms/SceneryRules.hpp"
#include "game/player/PlayerController.hpp"

void PlataformaRecorridoMovibleController::describe(
    eng::TypeBuilder<PlataformaRecorridoMovibleController>& t) {
  using P = PlataformaRecorridoMovibleController;
  t.field("speed", &P::speed)
      .check(escenario::positive(&P::speed, "speed"))
      .field("mover", &P::mover)
      .field("tiempoEsperadoInicial", &P::tiempoEsperadoInicial)
      .check(escenario::nonNegative(&P::tiempoEsperadoInicial, "tiempoEsperadoInicial"))
      .contract([](const P& p, eng::ContractReport& r) {
        const eng::Object& o = p.object();
        if (!p.mover)
          r.fail(o, "PlataformaRecorridoMovibleController with mover false never moves; set mover to true");
        escenario::pathContract(o, "PlataformaRecorridoMovibleController", r);
      });
}
ENGINE_REGISTER_TYPE(PlataformaRecorridoMovibleController);

void PlataformaRecorridoMovibleController::onStart() {
  _player = world().findByType<PlayerController>();
  if (mover) tomarRecorrido();
  startRoutine(EsperarTiempo());
}

eng::Routine PlataformaRecorridoMovibleController::EsperarTiempo() {
  co_await eng::WaitRealSeconds{tiempoEsperadoInicial};
  tiempoEsperado = true;
}

void PlataformaRecorridoMovibleController::onPhysicsStep() {
  if (!mover || !tiempoEsperado || held()) return;
  if (!avanzar()) return;
  // With 3 waypoints the index goes 0, 1, 2 and back to 0, because 2 < 2 fails. A single waypoint
  // keeps it at 0.
  contadorPos = contadorPos < waypointCount() - 1 ? contadorPos + 1 : 0;
  aimAt(contadorPos);
}
