#pragma once
// Base of everything attached to an object: engine components (bodies, sprites, sources...) and
// the game's behaviours. A component belongs to exactly one object and is owned by it.

#include "engine/core/fwd.hpp"

#include <concepts>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace eng {

// The physics event hooks a behaviour class overrides: the physics builds events only for objects
// that hear them.
struct EventHooks {
  static constexpr std::uint8_t kTriggerEnter = 1;
  static constexpr std::uint8_t kContact = 2;
};

// The frame loop's hooks a behaviour class overrides: each pass of the frame visits only the
// behaviours whose class has the hook.
struct FrameHooks {
  static constexpr std::uint8_t kStart = 1;
  static constexpr std::uint8_t kPhysicsStep = 2;
  static constexpr std::uint8_t kFrame = 4;
};

class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  // Copying copies settings only (used when an object is copied); the copy is not attached.
  Component(const Component& other) : std::enable_shared_from_this<Component>(), enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  Object& object() const { return *object_; }
  World& world() const;
  const TypeInfo& type() const { return *type_; }

  bool enabled() const { return enabled_; }
  // Enabling or disabling takes effect at once (onEnable/onDisable run inside the call).
  void setEnabled(bool enabled);
  // Enabled, created, not destroyed, and its object active in the hierarchy.
  bool isActiveAndEnabled() const { return live_; }
  // Whether onCreate has run; components of a never-activated object are not created yet.
  bool created() const { return created_; }
  bool destroyed() const { return destroyed_; }
  // Order of creation across the world; behaviours run in this order.
  std::uint64_t creationIndex() const { return creationIndex_; }

 protected:
  // Runs once, when the object first becomes active in the hierarchy (at scene load for objects
  // that start active). Other objects of the same scene file exist but may not be created yet.
  virtual void onCreate() {}
  // Runs when the component becomes active and enabled (after onCreate), and again after every
  // re-activation. Engine components join their system here.
  virtual void onEnable() {}
  // Runs when the component stops being active and enabled, and before it is destroyed.
  virtual void onDisable() {}
  // Runs once when the component is destroyed (its object destroyed, a scene unloaded, or the
  // component itself destroyed), after onDisable.
  virtual void onDestroy() {}
  // Its object's tag, or the tags that the object's behaviours hear, changed while it was in the
  // world (engine components that filter by tags look again).
  virtual void onObjectTagsChanged() {}

 private:
  friend class Object;
  friend class World;
  void refreshLive();

  Object* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool live_ = false;
  bool destroyed_ = false;
  std::uint64_t creationIndex_ = 0;
};

// A component class that the registry can know. A concrete class declares its own field list,
// `static void describe(TypeBuilder<T>&)`, which ENGINE_REGISTER_TYPE(T) in its .cpp registers; an
// abstract one (Collider) is found through the registered classes that name it as their base.
// Adding, finding or listing any other class does not compile; a class that declares its field list
// but is never registered stops at an engine assert the first time it is added or looked for.
template <class T>
concept RegistrableComponent = std::is_base_of_v<Component, T> &&(std::is_abstract_v<T> || requires {
  { &T::describe } -> std::same_as<void (*)(TypeBuilder<T>&)>;
});

}  // namespace eng

#include "engine/core/object_ref.hpp"

namespace eng {

template <class T>
Handle<T>::Handle(T* c) {
  if (!c) return;
  ptr_ = static_cast<Component*>(c)->weak_from_this();
  raw_ = c;
}

}  // namespace eng
