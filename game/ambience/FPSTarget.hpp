#pragma once
// Holds the platform's frame rate at `target`: asks for it at creation and puts it back on the next
// frame whenever something else has changed it.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"

class FPSTarget : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<FPSTarget>& t);

  int target = 60;

 protected:
  void onCreate() override;
  void onFrame() override;
};
