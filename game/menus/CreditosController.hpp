#pragma once
// Two labels of the credits overlay, filled before its first frame: child 2 / child 0 "A game by"
// and child 3 the thanks to the composers (with its colour markup).

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"

class CreditosController : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<CreditosController>& t);

 protected:
  void onStart() override;
};
