#pragma once
// The coordinator of a group of one-way path platforms, each a child of its object: 0.5 real
// seconds after it starts, and then every 0.01 real seconds, it checks the group, and when every
// platform has completed its run it starts all of them again at once. A platform with a shorter
// run therefore waits at its last waypoint for the slowest one. The check runs on real time, also
// during a pause; the platforms do not move then, so the pause holds the group.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"
#include "game/flow/KeptComponent.hpp"

#include <vector>

class PlataformaRecorridoMovibleMultipleController;

class PlataformaRecorridoMultipleGestor : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<PlataformaRecorridoMultipleGestor>& t);

  static constexpr float kEsperaInicial = 0.5f;      // real seconds
  static constexpr float kPeriodoComprobar = 0.01f;  // real seconds

  eng::Routine EsperarTiempo();
  eng::Routine CompruebaRecorridoCompleto();

 protected:
  void onStart() override;

 private:
  using Plataforma = PlataformaRecorridoMovibleMultipleController;

  void comprobar();

  std::vector<KeptComponent<Plataforma>> grupo;  // the platform on each child, by child index
};
