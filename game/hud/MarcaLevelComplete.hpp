#pragma once
// The personal bests of the world on the level complete screen, filled when the screen first shows
// the object: "Best time 01:05.07" and "Fewest attempts x2" (in the language of the screen), each
// followed by a yellow "New best!" mark when this run set it. A run that did not count (a world
// entered past its first part) shows the bests kept before; a world without any shows nothing.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"
#include "game/flow/MejoresMarcas.hpp"

#include <string>

class MarcaLevelComplete : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<MarcaLevelComplete>& t);

  // The two lines of a world's bests, with the marks of the bests this run set; the main menu shows
  // them without marks.
  static std::string textoMarcas(const MejoresMarcas::Marca& marca, bool nuevoTiempo = false,
                                 bool nuevosIntentos = false);

 protected:
  void onStart() override;
};
