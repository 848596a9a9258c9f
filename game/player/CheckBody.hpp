#pragma once
// The player's body check, on the player's child 1 beside its circle collider: a solid contact with
// the level bounds ("Limites") or a wall or obstacle ("Platform") kills a player that is not
// invincible. The first deadly contact destroys the collider, so it cannot fire twice.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"
#include "engine/core/object_ref.hpp"

class PlayerController;

class CheckBody : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<CheckBody>& t);

 protected:
  void onStart() override;
  void onContact(eng::Collider& other) override;

 private:
  eng::Handle<PlayerController> _player;
};
