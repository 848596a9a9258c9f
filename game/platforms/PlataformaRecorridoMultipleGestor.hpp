#pragma once
// The coordinator of a group of one-way path platforms, each a child of its object: 0.5 real
// seconds after it starts, and then every 0.01 real seconds, it checks the group, and when every
// platform has completed its run it starts all of them again at once. A platform with a shorter
// run therefore waits at its last waypoint for the slowest one. The check runs on real time, also
// during a pause; the platforms do not move then, so the pause holds the group.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"
#include "engine/core/object_ref.hpp"

#include <cstddef>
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
  // A child and the platform found on it, kept between checks (each search casts every component).
  struct Miembro {
    const eng::Object* hijo = nullptr;
    eng::Handle<Plataforma> plataforma;
  };

  void comprobar();
  // The platform on child `i` (`hijo`), or null; searched again once the child or its platform
  // changed.
  Plataforma* plataforma(std::size_t i, const eng::Object& hijo);

  std::vector<Miembro> grupo;
};
