#pragma once
// A sample behaviour of the physics sample scene (samples/content/scenes/PhysicsSample.json): when something
// enters a trigger of its object, the object's sprite shows `flashColor` for `flashSeconds` of real time,
// then its own colour again.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"
#include "engine/core/routine.hpp"
#include "engine/math/math.hpp"

class PhysicsDemoFlash : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<PhysicsDemoFlash>& t);

  eng::Color flashColor{1, 1, 1, 1};
  float flashSeconds = 0.25f;

  int entries() const { return entries_; }

 protected:
  void onTriggerEnter(eng::Collider& other) override;

 private:
  eng::Routine Flash();
  int entries_ = 0;
  int flashing_ = 0;
  eng::Color restColor_{};
};
