/*
 * Supplies the steps of a waypoint journey: take the holder, aim at a point, check for a hold,
 * advance. Nothing here moves `contadorPos` on after the reset.
 */
#include "game/platforms/PlataformaRecorrido.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "game/player/PlayerController.hpp"

void PlataformaRecorrido::tomarRecorrido() {
  target = object().child(1);
  // Without a holder `waypointCount` gives 0, and `held` then keeps the platform still.
  if (!target) return;
  // Detached before aiming; as a child, the waypoints would travel with the platform.
  target->setParent(nullptr, true);
  contadorPos = 0;
  aimAt(0);
}

int PlataformaRecorrido::waypointCount() const {
  const eng::Object* holder = target.get();
  return holder ? static_cast<int>(holder->childCount()) : 0;
}

void PlataformaRecorrido::aimAt(int i) {
  const eng::Object* holder = target.get();
  if (const eng::Object* punto = holder ? holder->child(static_cast<std::size_t>(i)) : nullptr)
    end = punto->position();
}

bool PlataformaRecorrido::held() const {
  const PlayerController* player = _player.get();
  if (!player || player->DevuelveMuerto() || player->DevuelveNivelCompletado() || player->DevuelvePausado())
    return true;
  return waypointCount() == 0;
}

bool PlataformaRecorrido::avanzar() {
  const eng::Vec3 p = eng::Vec3::moveTowards(object().position(), end, speed * time().deltaTime());
  object().setPosition(p);
  const eng::Vec3 d = end - p;
  // Squared lengths avoid a root; 1e-10 corresponds to a distance of 0.00001 units.
  return d.x * d.x + d.y * d.y + d.z * d.z < kLlegada;
}
