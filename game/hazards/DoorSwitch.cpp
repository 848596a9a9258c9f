/*
 * Checks how a door switch's assembly is laid out and performs the part of a firing that the
 * switch kinds share. Each physics step copies the state of the group's first door into
 * `disponible`, and turnDoors sends Girar to the doors. turnDoors does not test `disponible`
 * itself, so that decision stays with its caller.
 */
#include "game/hazards/DoorSwitch.hpp"

#include "engine/anim/anim_controller.hpp"
#include "engine/anim/anim_file.hpp"
#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "game/hazards/Puerta1Controller.hpp"

void DoorSwitch::checkLayout(const DoorSwitch& s, eng::ContractReport& r, bool (*area)(const eng::Object&)) {
  const eng::Object& o = s.object();
  const std::string clase = s.type().name;
  if (!o.getBehaviour<eng::AudioSource>()) r.fail(o, clase + " needs an AudioSource with the switch sound");
  const eng::Object* gema = o.child(0);
  const eng::Animator* anim = gema ? gema->getBehaviour<eng::Animator>() : nullptr;
  if (!anim) {
    r.fail(o, clase + " needs the gem, with an Animator, as its child 0");
  } else {
    std::string error;
    const auto ctrl =
        eng::AnimFile::loadController(s.world().contentDir() + "/anims", anim->controller, error);
    // The state is looked up only once the controller has loaded, so a bad file gives the load
    // error alone and not a second report about the state.
    if (!ctrl)
      r.fail(*gema, "the gem's Animator: " + error);
    else if (ctrl->findState(kGemState) < 0)
      r.fail(*gema, "the gem's animator controller \"" + anim->controller + "\" needs the state \"" +
                        kGemState + "\"");
  }
  const eng::Object* conjunto = o.parent();
  const eng::Object* zona = conjunto ? conjunto->child(1) : nullptr;
  // The tests run in this order because `area` takes a reference: it is called only when there is
  // a parent with a child 1.
  if (!conjunto || conjunto->child(0) != &o || !zona || !area(*zona))
    r.fail(o, clase + " must be child 0 of its assembly, whose child 1 is its touch area");
  // A group that is set has its doors checked every time; one that is not set is a failure only
  // while a scene is being checked.
  if (const eng::Object* puertas = s._puertas.get()) {
    if (puertas->childCount() == 0) r.fail(*puertas, "a door group needs at least one door");
    for (const eng::Object* p : puertas->children())
      if (!p->getBehaviour<Puerta1Controller>())
        r.fail(*p, "every child of a door group needs Puerta1Controller");
  } else if (r.checkingScene()) {
    r.fail(o, clase + ": _puertas must name the door group the switch turns");
  }
}

void DoorSwitch::onStart() { _sonido = object().getBehaviour<eng::AudioSource>(); }

void DoorSwitch::onPhysicsStep() {
  const eng::Object* puertas = _puertas.get();
  const eng::Object* primera = puertas ? puertas->child(0) : nullptr;
  // Only child 0 counts, whatever the other doors are doing. When no first door is found,
  // `disponible` keeps its last value, which starts as true.
  if (const auto* puerta = primeraPuerta.on(primera)) disponible = !puerta->DevuelveGirando();
}

void DoorSwitch::turnDoors() {
  // The sound and the gem come before the test for the group, so a switch without doors still
  // answers the touch.
  if (eng::AudioSource* sonido = _sonido.get(); sonido && !sonido->isPlaying()) sonido->play();
  if (eng::Object* gema = object().child(0))
    if (auto* anim = gema->getBehaviour<eng::Animator>()) anim->play(kGemState);
  const eng::Object* puertas = _puertas.get();
  if (!puertas) return;
  for (eng::Object* p : puertas->children())
    if (auto* puerta = p->getBehaviour<Puerta1Controller>()) puerta->Girar();
}
