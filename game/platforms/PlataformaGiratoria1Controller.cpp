/*
 * Turns the platform through a table of four angles. The physics step starts `Girar` when nothing
 * holds the platform, and `girando` blocks another start until that routine has finished its rest.
 */
#include "game/platforms/PlataformaGiratoria1Controller.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "game/platforms/SceneryRules.hpp"
#include "game/player/PlayerController.hpp"

void PlataformaGiratoria1Controller::describe(eng::TypeBuilder<PlataformaGiratoria1Controller>& t) {
  using P = PlataformaGiratoria1Controller;
  t.field("direccion", &P::direccion)
      .field("tiempoParado", &P::tiempoParado)
      .check(escenario::nonNegative(&P::tiempoParado, "tiempoParado"))
      .field("parado", &P::parado)
      .contract([](const P& p, eng::ContractReport& r) {
        if (p.direccion != 0 && p.direccion != 1)
          r.fail(p.object(),
                 "PlataformaGiratoria1Controller: direccion must be 0 (clockwise) or 1 "
                 "(counter-clockwise), got " +
                     std::to_string(p.direccion) + "; any other value never turns");
      });
}
ENGINE_REGISTER_TYPE(PlataformaGiratoria1Controller);

void PlataformaGiratoria1Controller::onStart() {
  // These are absolute angles, not increments: 90 after -180 is the same pose as -270, so the turn
  // stays clockwise.
  _posicionesDireccionDer = {-90, -180, 90, 0};
  _posicionesDireccionIzq = {90, -180, -90, 0};
}

void PlataformaGiratoria1Controller::onPhysicsStep() {
  const PlayerController* player = jugador.get(world());
  if (!player || parado || girando) return;
  if (player->DevuelveNivelCompletado() || player->DevuelveMuerto() || player->DevuelvePausado()) return;
  // Set before the routine starts, so that the following physics steps do not launch a second one.
  girando = true;
  startRoutine(Girar());
}

eng::Routine PlataformaGiratoria1Controller::Girar() {
  const auto i = static_cast<std::size_t>(contador);
  if (direccion == 0) object().setRotation(_posicionesDireccionDer[i]);
  if (direccion == 1) object().setRotation(_posicionesDireccionIzq[i]);
  // The index stays within 0 to 3: after the fourth angle it wraps to 0.
  if (++contador > 3) contador = 0;
  // The index has already moved on, so a hold during or after the rest loses no angle.
  co_await eng::WaitRealSeconds{tiempoParado};
  girando = false;
}
