#pragma once
// A door that switches turn. Its animator's integer parameter "Posicion" drives its poses: the
// first turn sends it from its authored pose (0) to pose 1, then it alternates 2, 1, 2 ... For
// 0.5 real seconds after each move it counts as turning (`girando`), which keeps the switches of
// a door group whose first door it is from firing again.
//
// Layout: the door object holds this class, an Animator whose controller has the int parameter
// "Posicion", and an AudioSource with the door sound.

#include "engine/anim/fwd.hpp"
#include "engine/audio/fwd.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"
#include "engine/core/object_ref.hpp"

class Puerta1Controller : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<Puerta1Controller>& t);
  static constexpr const char* kPoseParameter = "Posicion";
  static constexpr double kTurnSeconds = 0.5;  // real seconds

  // Moves the door to its next pose unless its animator already shows that pose (read before
  // anything changes); the door sound starts either way, unless it is already playing. A door whose
  // object is inactive does nothing.
  void Girar();
  bool DevuelveGirando() const { return girando; }
  int DevuelvePosicion() const { return posicion; }

 protected:
  void onStart() override;

 private:
  eng::Routine PonerGirado();

  bool girando = false;
  int posicion = 0;
  eng::Handle<eng::Animator> _anim;
  eng::Handle<eng::AudioSource> _sonido;
};
