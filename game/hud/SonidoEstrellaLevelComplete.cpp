/*
 * Passes the animation event on to the scene's audio controller, which is looked up at each call;
 * without one no sound is asked for.
 */
#include "game/hud/SonidoEstrellaLevelComplete.hpp"

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "game/audio/AudioEscenarioController.hpp"

void SonidoEstrellaLevelComplete::describe(eng::TypeBuilder<SonidoEstrellaLevelComplete>& t) {
  // An event refers to the method by this string, so the two must stay equal.
  t.method("IniciarSonidoEstrella", &SonidoEstrellaLevelComplete::IniciarSonidoEstrella);
}
ENGINE_REGISTER_TYPE(SonidoEstrellaLevelComplete);

void SonidoEstrellaLevelComplete::IniciarSonidoEstrella() {
  if (auto* audio = world().findByType<AudioEscenarioController>()) audio->IniciarSonidoEstrella2();
}
