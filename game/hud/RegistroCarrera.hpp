#pragma once
// Keeps the player's runs: when the last part of a world is finished after a run that went through
// every part of it in this session, the run's total time and attempts are folded into the personal
// bests (MejoresMarcas), and the outcome waits here for the level complete screen to show it.
//
// A run counts only from the world's first part: a part reached by --scene, or a chain broken by a
// part played out of order, finishes the world without touching the bests. Deaths reload a part and
// keep the run going; restarting the world from the pause panel starts a new one at part 1.
//
// On the object "Marcas" of every level scene (the prefab of that name).

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"
#include "game/flow/LiveLookup.hpp"
#include "game/flow/MejoresMarcas.hpp"

#include <optional>

class PlayerController;

class RegistroCarrera : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<RegistroCarrera>& t);

  // The outcome of the world finished in this scene, once it is finished and its run counted.
  const std::optional<MejoresMarcas::Resultado>& DevuelveResultado() const { return resultado; }
  // Whether this scene's part belongs to a run that started at part 1 of its world.
  bool DevuelveCarreraValida() const { return carreraValida; }

  // Forgets the run in progress (tests start each one from scratch).
  static void OlvidarCarrera();

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  void ParteCompletada();

  bool carreraValida = false;
  bool completado = false;
  std::optional<MejoresMarcas::Resultado> resultado;
  LiveLookup<PlayerController> jugador;
};
