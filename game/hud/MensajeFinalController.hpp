#pragma once
// The end-of-game message: before its first frame it fills the two lines of its message box (child
// 1 of its object; the lines are the box's children 0 and 1) in the current interface language.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"

class MensajeFinalController : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<MensajeFinalController>& t);

 protected:
  void onStart() override;
};
