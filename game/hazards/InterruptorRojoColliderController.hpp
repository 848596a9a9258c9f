#pragma once
// The touch area of a red colour switch: when the player enters it, it calls TocandoRojo on the
// switch on child 0 of its own parent (the assembly). Other bodies are ignored.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"

#include <string_view>

class InterruptorRojoColliderController : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<InterruptorRojoColliderController>& t);
  // Its trigger area reacts to the player only: no other body makes a pair with it.
  static constexpr std::string_view kHeardTags[] = {"Player"};

 protected:
  void onTriggerEnter(eng::Collider& other) override;
};
