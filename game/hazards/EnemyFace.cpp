/*
 * Defines both enemy faces from one template: start-up finds the enemy on the parent, and each
 * physics step hands its `parado` flag and the current player to lookAtPlayer.
 */
#include "game/hazards/EnemyFace.hpp"

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "game/hazards/Chase.hpp"
#include "game/hazards/Enemigo1Controller.hpp"
#include "game/hazards/EnemigoTiradorController.hpp"
#include "game/hazards/TouchAreas.hpp"
#include "game/player/PlayerController.hpp"

template <class Enemy>
void EnemyFace<Enemy>::describe(eng::TypeBuilder<EnemyFace>& t) {
  t.contract([](const EnemyFace& c, eng::ContractReport& r) {
    if (!onParent<Enemy>(c.object()))
      r.fail(c.object(), c.type().name + " needs " + registeredName<Enemy>() + " on its parent");
  });
}

template <class Enemy>
void EnemyFace<Enemy>::onStart() {
  _enemigo = onParent<Enemy>(object());
}

template <class Enemy>
void EnemyFace<Enemy>::onPhysicsStep() {
  const PlayerController* player = jugador.get(world());
  // If no enemy was found at start, the face is left where it is.
  if (const Enemy* enemigo = _enemigo.get()) lookAtPlayer(object(), enemigo->parado, player);
}

// The header declares these instantiations extern, so a face for another enemy type needs its own
// line here.
template class EnemyFace<Enemigo1Controller>;
template class EnemyFace<EnemigoTiradorController>;
ENGINE_REGISTER_TYPE(CaraEnemigo1Controller);
ENGINE_REGISTER_TYPE(CaraEnemigoTiradorController);
