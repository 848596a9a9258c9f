/*
 * Turns the player's first touch into a collected star. onStart caches the player and the sound,
 * and onTriggerEnter marks the star, tells the player, plays the sound and hides the visuals, in
 * that order. `cogida` is not reset here, so later touches do nothing.
 */
#include "game/hazards/EstrellaController.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "game/player/PlayerController.hpp"

void EstrellaController::describe(eng::TypeBuilder<EstrellaController>& t) {
  t.contract([](const EstrellaController& e, eng::ContractReport& r) {
    const eng::Object& o = e.object();
    // A star file on its own has no parent yet; placed in a level it must sit under "Estrellas".
    if (o.parent() && o.parent()->name() != "Estrellas")
      r.fail(o, "a star must be a direct child of the object named \"Estrellas\", or it never counts");
    const auto* area = o.getBehaviour<eng::Collider>();
    if (!area || !area->isTrigger()) r.fail(o, "a star needs a trigger collider on its object");
    if (!o.getBehaviour<eng::AudioSource>()) r.fail(o, "a star needs an AudioSource with its pickup sound");
  });
}
ENGINE_REGISTER_TYPE(EstrellaController);

void EstrellaController::onStart() {
  _player = world().findByType<PlayerController>();
  _sonido = object().getBehaviour<eng::AudioSource>();
}

void EstrellaController::onTriggerEnter(eng::Collider& other) {
  if (!other.object().compareTag("Player") || cogida) return;
  // Set before the player is told, so that a count reading DevuelveEstrellaCogida during
  // EstrellaCogida already includes this star.
  cogida = true;
  if (PlayerController* player = _player.get()) player->EstrellaCogida();
  if (eng::AudioSource* sonido = _sonido.get(); sonido && !sonido->isPlaying()) sonido->play();
  // Hides the children and leaves the star object itself active, because it carries the
  // AudioSource that has just started and the `cogida` flag.
  for (eng::Object* visual : object().children()) visual->setActive(false);
}
