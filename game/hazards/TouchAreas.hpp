#pragma once
// Small pieces that the hazards' touch areas share: who counts as the player, and the behaviour
// that an area forwards a touch to (on the first child of the area's parent, as switch assemblies
// and enemies are laid out).

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/collider.hpp"

#include <string>
#include <typeinfo>

inline bool isPlayer(const eng::Collider& other) { return other.object().compareTag("Player"); }

// The name the class T is registered under (the name content gives it).
template <class T>
std::string registeredName() {
  const eng::TypeInfo* info = eng::Registry::instance().find(typeid(T));
  return info ? info->name : typeid(T).name();
}

// The behaviour T on child 0 of `o`'s parent, or null.
template <class T>
T* onFirstSibling(const eng::Object& o) {
  eng::Object* padre = o.parent();
  eng::Object* primero = padre ? padre->child(0) : nullptr;
  return primero ? primero->getBehaviour<T>() : nullptr;
}

// The behaviour T on `o`'s parent, or null.
template <class T>
T* onParent(const eng::Object& o) {
  return o.parent() ? o.parent()->getBehaviour<T>() : nullptr;
}

// The layout contract of a touch area that forwards to the behaviour T on child 0 of its parent:
// a trigger collider on its own object, and T where it forwards to.
template <class T>
void touchAreaContract(const eng::Object& zona, eng::ContractReport& r, const std::string& destino) {
  const auto* area = zona.getBehaviour<eng::Collider>();
  if (!area || !area->isTrigger()) r.fail(zona, "a touch area needs a trigger collider on its object");
  if (!onFirstSibling<T>(zona)) r.fail(zona, "a touch area needs " + destino + " on child 0 of its parent");
}
