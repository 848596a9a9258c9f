#pragma once
// Direct loads of the first part of each world, for authored buttons: at once, without the closing
// transition, without stopping the music and without touching the saved state.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"

class MenuNiveles : public eng::Behaviour {
 public:
  void CargarLevel1() { cargar(1); }
  void CargarLevel2() { cargar(2); }
  void CargarLevel3() { cargar(3); }
  void CargarLevel4() { cargar(4); }
  void CargarLevel5() { cargar(5); }
  void CargarLevel6() { cargar(6); }

  static void describe(eng::TypeBuilder<MenuNiveles>& t);

 private:
  void cargar(int mundo);
};
