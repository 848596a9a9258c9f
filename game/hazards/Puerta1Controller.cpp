/*
 * Steps a door through its poses: Girar compares the door's own record with the animator's
 * parameter, writes both when a move is due, and lets PonerGirado end the turning state later.
 */
#include "game/hazards/Puerta1Controller.hpp"

#include "engine/anim/anim_controller.hpp"
#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "game/hazards/AnimatorCheck.hpp"

void Puerta1Controller::describe(eng::TypeBuilder<Puerta1Controller>& t) {
  t.contract([](const Puerta1Controller& p, eng::ContractReport& r) {
    const eng::Object& o = p.object();
    if (!o.getBehaviour<eng::AudioSource>()) r.fail(o, "a door needs an AudioSource with the door sound");
    const auto* anim = o.getBehaviour<eng::Animator>();
    if (!anim) {
      r.fail(o, "a door needs an Animator with the int parameter \"Posicion\"");
      // The parameter check below dereferences the animator, so it cannot run without one.
      return;
    }
    checkAnimatorParameter(p.world(), o, *anim, "the door's", "int parameter", kPoseParameter,
                           eng::AnimParamType::Int, r);
  });
}
ENGINE_REGISTER_TYPE(Puerta1Controller);

void Puerta1Controller::onStart() {
  _anim = object().getBehaviour<eng::Animator>();
  _sonido = object().getBehaviour<eng::AudioSource>();
}

void Puerta1Controller::Girar() {
  if (!object().activeInHierarchy()) return;
  eng::Animator* anim = _anim.get();
  // Without an animator the door's own record of its pose stands in for the parameter.
  const int p = anim ? anim->getInt(kPoseParameter) : posicion;
  // Zero means no move. From `posicion` 0 with the parameter at 0 the door goes to 1; with
  // `posicion` 1 and the parameter already at 2, no branch matches and it stays.
  int destino = 0;
  if (posicion == 0 && p != 1)
    destino = 1;
  else if (posicion == 1 && p != 2)
    destino = 2;
  else if (posicion == 2 && p != 1)
    destino = 1;
  if (destino != 0) {
    posicion = destino;
    girando = true;
    if (anim) anim->setInt(kPoseParameter, destino);
    startRoutine(PonerGirado());
  }
  if (eng::AudioSource* sonido = _sonido.get(); sonido && !sonido->isPlaying()) sonido->play();
}

eng::Routine Puerta1Controller::PonerGirado() {
  // Real time keeps running at time scale 0, so a pause does not prolong `girando`.
  co_await eng::WaitRealSeconds{kTurnSeconds};
  girando = false;
}
