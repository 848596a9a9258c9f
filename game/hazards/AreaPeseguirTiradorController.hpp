#pragma once
// The wake-up area of the roaming shooter: the first time the player enters it, it wakes the enemy
// (`parado` of the EnemigoTiradorController on its parent set to false) and deactivates itself.

#include "engine/core/behaviour.hpp"
#include "engine/core/registry.hpp"

#include <string_view>

class AreaPeseguirTiradorController : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<AreaPeseguirTiradorController>& t);
  // Its trigger area reacts to the player only: no other body makes a pair with it.
  static constexpr std::string_view kHeardTags[] = {"Player"};

 protected:
  void onTriggerEnter(eng::Collider& other) override;
};
