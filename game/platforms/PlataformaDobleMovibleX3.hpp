#pragma once
// A row of three plate pairs that close one after another (the row's rules are in
// PlataformaDobleMovibleFila): `MoverPlat2` starts pair 2 `tiempoEntrePlats` real seconds after
// pair 1 and ends by starting `MoverPlat3`, which starts pair 3 as long again after pair 2.

#include "game/platforms/PlataformaDobleMovibleFila.hpp"

class PlataformaDobleMovibleX3 : public PlataformaDobleMovibleFila {
 public:
  static void describe(eng::TypeBuilder<PlataformaDobleMovibleX3>& t);

  PlataformaDobleMovibleX3() : PlataformaDobleMovibleFila(3) {}

  eng::Routine MoverPlat3() { return moverPlat(2); }
  // The closed rests of pairs 1, 2 and 3.
  eng::Routine AsignarSumando1(bool valor) { return asignarSumando(0, valor); }
  eng::Routine AsignarSumando2(bool valor) { return asignarSumando(1, valor); }
  eng::Routine AsignarSumando3(bool valor) { return asignarSumando(2, valor); }
};
