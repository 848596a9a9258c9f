#pragma once
// The world picture of the main menu: before its first frame it shows only the child that matches
// the world reached (child 0 for world 1 ... child 6 for 7, every world done). A stored world with
// no picture shows none.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"

class CompruebaMundoController : public eng::Behaviour {
 public:
  static constexpr int kMundos = 7;

  int DevuelveMundo() const { return mundo; }

  static void describe(eng::TypeBuilder<CompruebaMundoController>& t);

 protected:
  void onStart() override;

 private:
  int mundo = 1;
};
