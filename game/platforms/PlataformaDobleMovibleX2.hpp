#pragma once
// A row of two plate pairs that close one after another (the row's rules are in
// PlataformaDobleMovibleFila): pair 2 starts `tiempoEntrePlats` real seconds after pair 1.

#include "game/platforms/PlataformaDobleMovibleFila.hpp"

class PlataformaDobleMovibleX2 : public PlataformaDobleMovibleFila {
 public:
  static void describe(eng::TypeBuilder<PlataformaDobleMovibleX2>& t);

  PlataformaDobleMovibleX2() : PlataformaDobleMovibleFila(2) {}

  // The closed rests of pair 1 and pair 2.
  eng::Routine AsignarSumando1(bool valor) { return asignarSumando(0, valor); }
  eng::Routine AsignarSumando2(bool valor) { return asignarSumando(1, valor); }
};
