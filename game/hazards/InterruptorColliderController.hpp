#pragma once
// The touch area of a repeatable door switch: when the player enters it, it asks the switch on child 0
// of its own parent (the assembly) to fire. Other bodies are ignored.

#include "engine/core/behaviour.hpp"
#include "engine/core/registry.hpp"

class InterruptorColliderController : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<InterruptorColliderController>& t);

 protected:
  void onTriggerEnter(eng::Collider& other) override;
};
