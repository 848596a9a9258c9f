#pragma once
// The personal bests of the world the main menu shows (the world reached; world 6 once every world
// is done), filled before the first frame: "Best time 01:05.07" and "Fewest attempts x2" in the
// current language, or nothing while that world has never been finished as a whole run.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"

class MarcasMenuController : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<MarcasMenuController>& t);

 protected:
  void onStart() override;
};
