#pragma once
// The looping path platform: after `tiempoEsperadoInicial` real seconds it travels waypoint 0, 1,
// ..., last, 0, ... for ever, with no stop at any of them (the travel is PlataformaRecorrido's). Its
// first leg goes from where it was authored straight to waypoint 0. With `mover` false before the
// first frame it never looks at its waypoints and never moves.

#include "game/platforms/PlataformaRecorrido.hpp"

class PlataformaRecorridoMovibleController : public PlataformaRecorrido {
 public:
  static void describe(eng::TypeBuilder<PlataformaRecorridoMovibleController>& t);

  bool mover = false;               // the platform follows its path
  float tiempoEsperadoInicial = 0;  // start delay, real seconds

  eng::Routine EsperarTiempo();

 protected:
  void onStart() override;
  void onPhysicsStep() override;

 private:
  bool tiempoEsperado = false;
};
