#pragma once
// What the two door switches (InterruptorController, InterruptorUnaVezController) share: the door
// group they turn, whether they may fire now, and their sound.
//
// Layout of a switch assembly: child 0 is the switch (this class and an AudioSource with the switch
// sound; its child 0 is the gem, with an Animator that has the state "gemaInterruptor_anim1"),
// child 1 the touch area (a trigger collider and the switch kind's touch-area class). `_puertas`
// is the door group: one child per door, child 0 the door that gates the switch.
//
// Availability: at every physics step, in onPhysicsStep (before the simulation step whose trigger
// entries fire the switch), `disponible` becomes the opposite of the first door's `girando`. A
// firing therefore blocks the switch from the next physics step on; a second touch reported in the
// same step as the firing still finds it available.

#include "engine/audio/fwd.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/core/registry.hpp"
#include "game/flow/KeptComponent.hpp"

class Puerta1Controller;

class DoorSwitch : public eng::Behaviour {
 public:
  static constexpr const char* kGemState = "gemaInterruptor_anim1";

  eng::ObjectRef _puertas;  // level content

  virtual void CompruebaGirar() = 0;
  bool DevuelveDisponible() const { return disponible; }

 protected:
  // Registers the shared field and the layout contract; `area` says whether an object carries the
  // touch-area class of this switch kind.
  template <class T>
  static void describeCommon(eng::TypeBuilder<T>& t, bool (*area)(const eng::Object&)) {
    t.field("_puertas", &DoorSwitch::_puertas).contract([area](const T& s, eng::ContractReport& r) {
      checkLayout(s, r, area);
    });
  }
  static void checkLayout(const DoorSwitch& s, eng::ContractReport& r, bool (*area)(const eng::Object&));

  void onStart() override;
  void onPhysicsStep() override;
  // Steps of a firing shared by both kinds: the switch sound (unless already playing), the gem's
  // state, then Girar on every door of the group, in child order.
  void turnDoors();

  bool disponible = true;
  eng::Handle<eng::AudioSource> _sonido;

 private:
  KeptComponent<Puerta1Controller> primeraPuerta;  // on the group's child 0, read every step
};
