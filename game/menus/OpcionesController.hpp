#pragma once
// The labels of the options screen, filled before its first frame: child 0 / child 0 "A game by",
// child 2 / child 0 / child 1 "Developer", child 3 / child 0 / child 0 "Special Thanks".

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"

class OpcionesController : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<OpcionesController>& t);

 protected:
  void onStart() override;
};
