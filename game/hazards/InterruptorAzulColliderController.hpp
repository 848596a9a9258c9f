#pragma once
// The touch area of a blue colour switch: when the player enters it, it calls TocandoAzul on the
// switch on child 0 of its own parent (the assembly). Other bodies are ignored.

#include "engine/core/behaviour.hpp"
#include "engine/core/registry.hpp"

class InterruptorAzulColliderController : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<InterruptorAzulColliderController>& t);

 protected:
  void onTriggerEnter(eng::Collider& other) override;
};
