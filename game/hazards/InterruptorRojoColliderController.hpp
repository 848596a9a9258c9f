#pragma once
// The touch area of a red colour switch: when the player enters it, it calls TocandoRojo on the
// switch on child 0 of its own parent (the assembly). Other bodies are ignored.

#include "engine/core/behaviour.hpp"
#include "engine/core/registry.hpp"

class InterruptorRojoColliderController : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<InterruptorRojoColliderController>& t);

 protected:
  void onTriggerEnter(eng::Collider& other) override;
};
