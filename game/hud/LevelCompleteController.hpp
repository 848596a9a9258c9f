#pragma once
// The title of the level complete screen: writes "World completed!" (in the interface language)
// into the Text of its child 1 when the screen first shows it.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"

class LevelCompleteController : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<LevelCompleteController>& t);

 protected:
  void onStart() override;
};
