#pragma once
// Base of the collision shapes. A collider attaches to the nearest active Body on its object or an
// ancestor, placed by its transform relative to that body; with no body above it, it is static and
// follows its object's transform when a script sets it. Shapes follow the object's world scale
// (zero or negative scales are taken as a tiny positive size). Field writes (the setters, the scene
// loader, animation keys) mark the collider as changed; they, the scale and the relative transform
// are applied before the next physics step, in place: an overlap that goes on is not reported
// again. Values are checked against field_rules.hpp.
//
// A trigger reports entry (to trigger areas and to what enters them); a solid collider reports the
// start of a touch with another solid one. A pair reports only when at least one of the two belongs
// to a dynamic body: kinematic and static colliders never report to each other. Events reach the
// behaviours on the collider's object and, if different, on its body's object, after the step.
// Disabling, destroying or deactivating takes the collider out at once; a collider that comes back
// (or turns from trigger to solid or back) while overlapping reports its entry again.

#include "engine/core/component.hpp"
#include "engine/core/registry.hpp"
#include "engine/math/math.hpp"
#include "engine/physics/field_rules.hpp"
#include "engine/physics/physics_handle.hpp"

#include <string>

namespace eng {

class Body;

class Collider : public Component {
 public:
  bool isTrigger() const { return trigger_; }
  void setTrigger(bool trigger);
  // Centre of the shape in the object's local frame.
  Vec2 offset() const { return offset_; }
  void setOffset(Vec2 offset);
  float friction() const { return friction_; }  // 0 or more
  void setFriction(float friction);
  float bounciness() const { return bounciness_; }  // 0 (no bounce) to 1
  void setBounciness(float bounciness);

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
    namespace rules = field_rules;
    t.template base<Collider>()
        .field("isTrigger", &Collider::trigger_)
        .onChange(&Collider::settingsChanged)
        .field("offset", &Collider::offset_)
        .onChange(&Collider::settingsChanged)
        .field(rules::kFriction.field, &Collider::friction_)
        .onChange(&Collider::settingsChanged)
        .check([](const T& c) { return rules::problem(rules::kFriction, c.friction()); })
        .field(rules::kBounciness.field, &Collider::bounciness_)
        .onChange(&Collider::settingsChanged)
        .check([](const T& c) { return rules::problem(rules::kBounciness, c.bounciness()); });
  }
  // After any write of a field: the simulation takes the collider again before the next step.
  void settingsChanged();
  template <class V>
  void write(V& field, V value) {
    field = value;
    settingsChanged();
  }
  void onEnable() override;
  void onDisable() override;
  void onObjectTagsChanged() override;

 private:
  friend class PhysicsWorld;
  PhysicsHandle handle_;
  bool trigger_ = false;
  Vec2 offset_{};
  float friction_ = 0.4f;
  float bounciness_ = 0;
};

}  // namespace eng
