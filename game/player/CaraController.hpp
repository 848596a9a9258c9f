#pragma once
// The face of the player character (the player's child 0). While a finger is down it looks towards
// the steering direction; otherwise it leans with the motion, within a small square. It shows the
// happy expression (animation bool "nivelCompletado") for a moment after a star, and for good once
// the part is completed.

#include "engine/anim/fwd.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"
#include "engine/core/object_ref.hpp"

class PlayerController;

class CaraController : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<CaraController>& t);

  static constexpr const char* kParametroFeliz = "nivelCompletado";
  static constexpr float kDivisorMirada = 4.5f;
  static constexpr float kDivisorVelocidad = 10.0f;
  static constexpr float kLimiteInclinacion = 0.2f;
  static constexpr float kDuracionFeliz = 0.75f;

  void AsignarCaraNivelCompletado(bool valor) { ponerCaraNivelCompletado = valor; }
  void AsignarCaraEstrellaCogida();

 protected:
  void onStart() override;
  void onPhysicsStep() override;

 private:
  eng::Routine IniciarCaraEstrellaCogida();

  eng::Handle<eng::Animator> anim;
  eng::Handle<PlayerController> _player;
  float angle = 0;
  bool animacionNivelCompletado = false;
  bool ponerCaraNivelCompletado = false;
  bool primerToque = true;
};
