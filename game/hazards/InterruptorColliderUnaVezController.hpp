#pragma once
// The touch area of a one-shot door switch: when the player enters it, it asks the switch on child 0
// of its own parent (the assembly) to fire. Other bodies are ignored.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"

#include <string_view>

class InterruptorColliderUnaVezController : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<InterruptorColliderUnaVezController>& t);
  // Its trigger area reacts to the player only: no other body makes a pair with it.
  static constexpr std::string_view kHeardTags[] = {"Player"};

 protected:
  void onTriggerEnter(eng::Collider& other) override;
};
