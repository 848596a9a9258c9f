#pragma once
// The movement hint (object "Tutorial"); the player hides it (found by this class) the first time a
// touch pushes it.
// Before its first frame it writes its text, in the interface language, into its own Text.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"

class TutorialMoverse : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<TutorialMoverse>& t);

 protected:
  void onStart() override;
};
