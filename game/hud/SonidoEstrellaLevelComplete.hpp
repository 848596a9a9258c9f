#pragma once
// The star sound of the level complete screen, for the star panel's animation to call as an
// animation event: plays the shared star effect of the music player.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"

class SonidoEstrellaLevelComplete : public eng::Behaviour {
 public:
  void IniciarSonidoEstrella();

  static void describe(eng::TypeBuilder<SonidoEstrellaLevelComplete>& t);
};
