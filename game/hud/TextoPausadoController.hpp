#pragma once
// The "PAUSED" title of the pause panel: the Text on its own object, filled before its first frame.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"

class TextoPausadoController : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<TextoPausadoController>& t);

 protected:
  void onStart() override;
};
