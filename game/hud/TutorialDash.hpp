#pragma once
// The dash hint (object "TutorialDash"); the player hides it (found by this class) at its first dash.
// Before its first frame it writes its text, in the interface language, into its own Text.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"

class TutorialDash : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<TutorialDash>& t);

 protected:
  void onStart() override;
};
