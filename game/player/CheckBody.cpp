/*
 * Turns a deadly contact of the player's body into a death. onStart keeps a handle to the player;
 * onContact filters the other object by tag, lets an invincible player pass, and otherwise removes
 * the collider and reports the death through AsignaMuerto.
 */
#include "game/player/CheckBody.hpp"

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/circle_collider.hpp"
#include "game/player/PlayerController.hpp"

void CheckBody::describe(eng::TypeBuilder<CheckBody>& t) {
  t.contract([](const CheckBody& c, eng::ContractReport& r) {
    const eng::Object& o = c.object();
    if (!o.getBehaviour<eng::CircleCollider>()) r.fail(o, "CheckBody needs a CircleCollider on its object");
    if (!o.parent() || !o.parent()->getBehaviour<PlayerController>() || o.siblingIndex() != 1)
      r.fail(o, "CheckBody must sit on child 1 of the player object");
  });
}
ENGINE_REGISTER_TYPE(CheckBody);

void CheckBody::onStart() { _player = world().findByType<PlayerController>(); }

void CheckBody::onContact(eng::Collider& other) {
  if (!other.object().compareTag("Limites") && !other.object().compareTag("Platform")) return;
  PlayerController* player = _player.get();
  // Returning here leaves the collider in place, so a later contact can still kill once the
  // invincibility is over.
  if (!player || player->DevuelveInvencible()) return;
  if (auto* col = object().getBehaviour<eng::CircleCollider>()) world().destroy(*col);
  player->AsignaMuerto(true);
}
