#pragma once
// The colour switch hint (object "TutorialInterruptorColor"); a blue switch hides it at its first accepted
// touch. Before its first frame it writes its text, in the interface language, into its own Text.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"

class TutorialInterruptoresColor : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<TutorialInterruptoresColor>& t);

 protected:
  void onStart() override;
};
