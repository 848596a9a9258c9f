#pragma once
// Demo only (the physics sample scene): when something enters a trigger of its object, the object's
// sprite shows `flashColor` for `flashSeconds` of real time, then its own colour again.

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/routine.hpp"

namespace eng {

class PhysicsDemoFlash : public Behaviour {
 public:
  static void describe(TypeBuilder<PhysicsDemoFlash>& t);

  Color flashColor{1, 1, 1, 1};
  float flashSeconds = 0.25f;

  int entries() const { return entries_; }

 protected:
  void onTriggerEnter(Collider& other) override;

 private:
  Routine Flash();
  int entries_ = 0;
  int flashing_ = 0;
  Color restColor_{};
};

}  // namespace eng
