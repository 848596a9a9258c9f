#pragma once
// A behaviour that records the physics events it receives ("trigger:Other" / "contact:Other"), and
// can act inside its handlers the way game code does.

#include "engine/core/behaviour.hpp"
#include "engine/core/registry.hpp"

#include <string>
#include <vector>

namespace physicstest {

class PhysicsProbe : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<PhysicsProbe>& t);

  // What to do inside a handler.
  bool destroyOther = false;
  bool disableOwnCollider = false;
  bool destroyOwnCollider = false;  // destroyed at the end of the frame, like any component
  std::string loadScene;            // loaded at once, inside the handler

  std::vector<std::string> events;
  std::vector<std::string> tags;  // the other collider's tag, per event

 protected:
  void onTriggerEnter(eng::Collider& other) override { record("trigger", other); }
  void onContact(eng::Collider& other) override { record("contact", other); }

 private:
  void record(const char* kind, eng::Collider& other);
};

}  // namespace physicstest
