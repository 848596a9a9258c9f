#pragma once
// A star: a direct child of the object named "Estrellas", with a trigger area and the pickup sound.
// The player's touch collects it once: it hides its visual children, plays its sound and has the
// player count the stars (the player completes the part when every star is collected).

#include "engine/audio/fwd.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"
#include "engine/core/object_ref.hpp"

#include <string_view>

class PlayerController;

class EstrellaController : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<EstrellaController>& t);
  // Its trigger area reacts to the player only: no other body makes a pair with it.
  static constexpr std::string_view kHeardTags[] = {"Player"};

  bool DevuelveEstrellaCogida() const { return cogida; }

 protected:
  void onStart() override;
  void onTriggerEnter(eng::Collider& other) override;

 private:
  eng::Handle<PlayerController> _player;
  eng::Handle<eng::AudioSource> _sonido;
  bool cogida = false;
};
