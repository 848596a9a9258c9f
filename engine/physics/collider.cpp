/*
 * Connects a collider to the physics world: joining and leaving it, reporting field and tag
 * changes, and finding the body that carries the shape. Changes are reported only while the handle
 * is valid.
 */
#include "engine/physics/collider.hpp"

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/body.hpp"
#include "engine/physics/physics_world.hpp"

namespace eng {

// Searches the collider's own object first, then its ancestors, skipping bodies outside the
// simulation: with a disabled Body on the object and an enabled one on its parent, the parent's is
// returned.
Body* Collider::attachedBody() const {
  for (const Object* o = &object(); o; o = o->parent())
    for (const auto& c : o->components())
      if (auto* b = dynamic_cast<Body*>(c.get()); b && b->inSimulation()) return b;
  return nullptr;
}

void Collider::settingsChanged() {
  if (handle_.valid())
    if (auto* physics = world().findSystem<PhysicsWorld>()) physics->colliderChanged(*this);
}

void Collider::setTrigger(bool trigger) { write(trigger_, trigger); }
void Collider::setOffset(Vec2 offset) { write(offset_, offset); }
void Collider::setFriction(float friction) { write(friction_, friction); }
void Collider::setBounciness(float bounciness) { write(bounciness_, bounciness); }

void Collider::onObjectTagsChanged() {
  if (handle_.valid())
    if (auto* physics = world().findSystem<PhysicsWorld>()) physics->refilter(*this);
}

void Collider::onEnable() { world().system<PhysicsWorld>().addCollider(*this); }

void Collider::onDisable() {
  if (auto* physics = world().findSystem<PhysicsWorld>()) physics->removeCollider(*this);
}

}  // namespace eng
