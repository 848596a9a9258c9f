#pragma once
// The rate prompt "CanvasRate" of a level scene: an active object whose children stay inactive
// until the level complete screen's next button opens it (every child activated, then "Iniciar"
// true on the Animator of child 1, the panel). Before its first frame it fills the panel's texts:
// child 2 the request's title, child 3 its sentence, child 4 the thanks shown after rating.
// The panel's children 1 (the rate button), 2, 3 and 5 (an OK button) are authored active and 4
// and 6 (the other OK button) inactive; rating swaps the first group for the second.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"

class RateController : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<RateController>& t);

 protected:
  void onStart() override;
};
