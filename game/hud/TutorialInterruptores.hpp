#pragma once
// The door switch hint (object "TutorialInterruptor"); a repeatable door switch hides it when first fired.
// Before its first frame it writes its text, in the interface language, into its own Text.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"

class TutorialInterruptores : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<TutorialInterruptores>& t);

 protected:
  void onStart() override;
};
