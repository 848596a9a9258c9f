#pragma once
// The ghost of the player's best run of the part: a faint copy of the wisp that goes where the wisp
// went in the fastest finished run of this part (RecorridoFantasma), step for step, so that the
// player sees where they lose time. It is drawn only: it has no collider, takes no star and
// touches nothing.
//
// Every run of the part is recorded, whether the ghost shows or not: each physics step from the
// moment the opening releases the player (PlayerController::DevuelvePausado() turns false) keeps
// the wisp's position, until the part is completed (the run is then offered to the part's ghost
// file) or the wisp dies (the run is dropped). The ghost counts the same steps from the same
// moment, so after k steps of play it stands where the best run stood after k steps; it waits at
// the start until the release, stops with game time (the pause), and goes once its run is over.
// Nothing shows for a part never finished, nor while the preference "fantasmaOculto" is 1 (the
// options' ghost switch; absent or any other value: shown).
//
// Object layout: on the object "Marcas" of a level (the prefab of that name); child 0 is the
// ghost's look (its sprites), which this class moves and shows or hides.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"
#include "engine/core/object_ref.hpp"
#include "game/flow/LiveLookup.hpp"
#include "game/flow/RecorridoFantasma.hpp"

#include <cstddef>
#include <optional>

class PlayerController;

class FantasmaController : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<FantasmaController>& t);

  static constexpr const char* kClaveOculto = "fantasmaOculto";

  // Whether the ghost is shown this frame.
  bool DevuelveVisible() const;
  // The steps of play since the release.
  std::size_t DevuelvePasos() const { return pasos; }

 protected:
  void onStart() override;
  void onPhysicsStep() override;
  void onFrame() override;

 private:
  // Ends the recording at the completion: the run's last position, then the ghost file.
  void CarreraTerminada(const PlayerController& player);
  void Colocar();

  eng::ObjectRef figura;                     // child 0, the look
  LiveLookup<PlayerController> jugador;      // looked up again only once it no longer counts
  std::optional<RecorridoFantasma> archivo;  // the part's ghost file; none for a part without a name
  RecorridoFantasma::Puntos mejor;           // the path shown; empty: no ghost
  RecorridoFantasma::Puntos carrera;
  std::size_t pasos = 0;
  bool mostrar = true;
  bool grabando = true;  // false once the run died or grew past the cap
  bool terminada = false;
};
