#pragma once
// The touch area of a one-shot door switch: when the player enters it, it asks the switch on child 0
// of its own parent (the assembly) to fire. Other bodies are ignored.

#include "engine/core/behaviour.hpp"
#include "engine/core/registry.hpp"

class InterruptorColliderUnaVezController : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<InterruptorColliderUnaVezController>& t);

 protected:
  void onTriggerEnter(eng::Collider& other) override;
};
