#pragma once
// Base of the collision shapes. A collider attaches to the nearest active Body on its object or an
// ancestor, placed by its transform relative to that body; with no body above it, it is static and
// follows its object's transform when a script sets it. Shapes follow the object's world scale
// (zero or negative scales are taken as a tiny positive size). Changes of the fields, the scale or
// the relative transform are applied before the next physics step, in place: an overlap that goes
// on is not reported again.
//
// A trigger reports entry (to trigger areas and to what enters them); a solid collider reports the
// start of a touch with another solid one. A pair reports only when at least one of the two belongs
// to a dynamic body: kinematic and static colliders never report to each other. Events reach the
// behaviours on the collider's object and, if different, on its body's object, after the step.
// Disabling, destroying or deactivating takes the collider out at once; a collider that comes back
// (or turns from trigger to solid or back) while overlapping reports its entry again.

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/physics_handle.hpp"

#include <string>

namespace eng {

class Body;

class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec2 offset{};          // centre of the shape in the object's local frame
  float friction = 0.4f;  // 0 or more
  float bounciness = 0;   // 0 (no bounce) to 1

  // The body this collider moves with: the nearest enabled body on an active object at or above
  // its own; null for a static collider.
  Body* attachedBody() const;

  // The shape in the object's local frame, before scale.
  struct Shape {
    bool circle = true;
    float radius = 0;
    Vec2 size{};
    bool operator==(const Shape&) const = default;
  };
  virtual Shape localShape() const = 0;

  const PhysicsHandle& handle() const { return handle_; }

 protected:
  template <class T>
  static void describeCommon(TypeBuilder<T>& t) {
    t.template base<Collider>()
        .field("isTrigger", &Collider::isTrigger)
        .field("offset", &Collider::offset)
        .field("friction", &Collider::friction)
        .check(
            [](const T& c) { return c.friction >= 0 ? "" : std::string("expected a number of 0 or more"); })
        .field("bounciness", &Collider::bounciness)
        .check([](const T& c) {
          return c.bounciness >= 0 && c.bounciness <= 1 ? "" : std::string("expected a number from 0 to 1");
        });
  }
  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsWorld;
  PhysicsHandle handle_;
};

}  // namespace eng
