#pragma once
// Turns the primary pointer into the player's two commands: a steering push in the direction the
// finger has just moved, and a dash when a fast flick is released. Lives for the whole run: the
// first one survives scene loads, later copies remove themselves, and each level's player
// registers itself through AsignarPlayer. A press taken by a UI element (a HUD button) is not play.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/math/math.hpp"
#include "engine/ui/fwd.hpp"

class PlayerController;

class TouchController : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<TouchController>& t);

  // Steering anchor distance (pixels) that issues a steering request, and the distance moved in one
  // frame (pixels) that counts as a fast flick; raw pixels, whatever the screen.
  static constexpr float kUmbralArrastre = 5.0f;
  static constexpr float kUmbralSwipe = 30.0f;
  // How long (real seconds) a fast frame keeps the flick armed.
  static constexpr float kDuracionSwipe = 0.12f;

  void AsignarPlayer(PlayerController* player);
  bool DevuelveTouching() const { return touching; }

 protected:
  void onCreate() override;
  void onStart() override;
  void onFrame() override;

 private:
  eng::Routine LimpiarSwipe();

  static eng::ObjectRef _instantiate;
  eng::Handle<PlayerController> _player;
  // The world's interface system once it exists: systems stay for the world's life, and the search
  // hashes the type's name every frame.
  const eng::UiSystem* ui = nullptr;
  bool duplicado = false;  // a later copy that removes itself
  eng::Vec2 primeraPos;
  eng::Vec2 primeraPosDash;
  eng::Vec2 ultimaPos;
  eng::Vec2 ultimaPosDash;
  bool touching = false;
  int contador = 0;
  bool primerToque = false;
  bool swipeHecho = false;
  float angle = 0;
};
