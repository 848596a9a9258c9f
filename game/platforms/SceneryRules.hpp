#pragma once
// Small pieces that the moving-scenery classes share: checks of tuning values as content gives
// them, and the walk from a contact zone up to the obstacle it belongs to.

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "game/player/PlayerController.hpp"

#include <string>

namespace escenario {

// A field check: a duration (real or game seconds) that cannot be negative.
template <class T>
auto nonNegative(float T::*campo, const char* nombre) {
  return [campo, nombre](const T& c) {
    return c.*campo >= 0 ? std::string() : std::string(nombre) + " cannot be negative";
  };
}

// A field check: a speed that must be above 0.
template <class T>
auto positive(float T::*campo, const char* nombre) {
  return [campo, nombre](const T& c) {
    return c.*campo > 0 ? std::string() : std::string(nombre) + " must be above 0";
  };
}

// The object `niveles` parents above `o`, or null.
inline const eng::Object* ancestor(const eng::Object& o, int niveles) {
  const eng::Object* a = &o;
  for (int i = 0; i < niveles && a; ++i) a = a->parent();
  return a;
}

// The obstacle of class T that a contact zone placed `niveles` levels below it belongs to, or null.
template <class T>
T* obstacleAbove(const eng::Object& zona, int niveles) {
  const eng::Object* o = ancestor(zona, niveles);
  return o ? o->getBehaviour<T>() : nullptr;
}

// The layout contract of a contact zone: an obstacle of class T `niveles` levels up (`donde` says
// where that is) and a trigger collider on the zone's own object.
template <class T>
void contactZoneContract(const eng::Object& zona, eng::ContractReport& r, int niveles, const char* donde) {
  if (!obstacleAbove<T>(zona, niveles)) r.fail(zona, std::string("the contact zone must sit ") + donde);
  const auto* area = zona.getBehaviour<eng::Collider>();
  if (!area || !area->isTrigger()) r.fail(zona, "the contact zone needs a trigger collider on its object");
}

// What a contact zone does when a body enters it: an invincible player makes the obstacle
// `niveles` levels up turn back the plates that are still extending. Anything else is ignored.
template <class T>
void forwardContact(const eng::Object& zona, eng::Collider& other, int niveles) {
  if (!other.object().compareTag("Player")) return;
  const auto* player = zona.world().findByType<PlayerController>();
  if (!player || !player->DevuelveInvencible()) return;
  if (T* obstaculo = obstacleAbove<T>(zona, niveles)) obstaculo->AsignarContactoPlayer(true);
}

// The layout contract of a path platform: the waypoint holder as child 1, with a waypoint at least.
inline void pathContract(const eng::Object& o, const char* clase, eng::ContractReport& r) {
  const eng::Object* holder = o.child(1);
  if (!holder)
    r.fail(o, std::string(clase) + " needs its waypoint holder as child 1 (child 0 is its look)");
  else if (holder->childCount() == 0)
    r.fail(*holder, std::string("the waypoint holder of ") + clase + " needs at least one waypoint");
}

}  // namespace escenario
