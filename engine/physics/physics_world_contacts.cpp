// Box2D's contact filter and listener, and the step's events. Box2D calls the listener inside Step
// with the world locked: pairs are recorded there and dispatched after the step, each pair once. A
// pair is recorded only when a side hears its kind of event (an object of that side holds a
// behaviour that overrides the hook), so that the crowd of contacts nobody handles costs nothing
// beyond Box2D. A trigger pair that no trigger handler of either side would react to, by the tags
// the handlers name, is not even made: Box2D would test its overlap every step for nothing.

#include "detail/physics_world_impl.hpp"

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/body.hpp"

#include <algorithm>

namespace eng {

using namespace physics_detail;

namespace {

std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<std::uint64_t>(a) << 32) | b;
}

std::uint32_t slotOf(b2Fixture* f) { return static_cast<std::uint32_t>(f->GetUserData().pointer - 1); }

constexpr std::uint8_t kHearingKnown = 0x80;

std::uint8_t hookOf(bool trigger) { return trigger ? EventHooks::kTriggerEnter : EventHooks::kContact; }

// The tags a collider's events carry (its own object's, and its body's object's) and the tags the
// trigger handlers that hear its events react to.
TagMask tagsOf(const ColliderRec& r) {
  return r.object->tagBit() | (r.bodyObject ? r.bodyObject->tagBit() : 0);
}
TagMask heardBy(const ColliderRec& r) {
  return r.object->heardTags() | (r.bodyObject ? r.bodyObject->heardTags() : 0);
}

}  // namespace

// Before the step's colliders are synchronised: what may have changed who hears them is looked up
// again (their objects and bodies are those of the step by the time Box2D reports contacts).
void PhysicsWorld::Impl::forgetHearing() {
  if (hearingRevision != world.eventHooksRevision()) {
    hearingRevision = world.eventHooksRevision();
    std::fill(hearing.begin(), hearing.end(), std::uint8_t{0});
  }
  hearing.resize(colliders.size(), 0);
  changedColliders.forEach([&](std::uint32_t slot) { hearing[slot] = 0; });
}

// The event hooks of the behaviours that would hear of this collider's events: those on its own
// object and on its body's object.
std::uint8_t PhysicsWorld::Impl::hearingOf(std::uint32_t slot) {
  if (slot >= hearing.size()) hearing.resize(colliders.size(), 0);
  std::uint8_t& h = hearing[slot];
  if (!(h & kHearingKnown)) {
    const ColliderRec& r = colliders[slot];
    h = kHearingKnown | r.object->eventHooks() | (r.bodyObject ? r.bodyObject->eventHooks() : 0);
  }
  return h;
}

bool PhysicsWorld::Impl::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  if (!b2ContactFilter::ShouldCollide(a, b)) return false;
  if (!a->IsSensor() && !b->IsSensor()) return true;
  const ColliderRec& ra = colliders[slotOf(a)];
  const ColliderRec& rb = colliders[slotOf(b)];
  // An effector pushes whatever overlaps its triggers.
  if (!effectorObjects.empty() &&
      (effectorObjects.contains(ra.object) || effectorObjects.contains(rb.object)))
    return true;
  return (heardBy(ra) & tagsOf(rb)) != 0 || (heardBy(rb) & tagsOf(ra)) != 0;
}

void PhysicsWorld::Impl::refilter(std::uint32_t colliderSlot) {
  // Its pairs are looked at again before the next step's contacts are updated, and pairs it did
  // not have are looked for.
  if (b2Fixture* f = colliders[colliderSlot].fixture) f->Refilter();
}

void PhysicsWorld::Impl::refilterObject(const Object& o) {
  for (const auto& comp : o.components())
    if (auto* c = dynamic_cast<const Collider*>(comp.get()); c && c->handle().valid())
      refilter(c->handle().index());
}

void PhysicsWorld::Impl::BeginContact(b2Contact* contact) {
  const std::uint32_t a = slotOf(contact->GetFixtureA()), b = slotOf(contact->GetFixtureB());
  const bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
  const std::uint8_t hook = hookOf(trigger);
  if (!((hearingOf(a) | hearingOf(b)) & hook)) return;
  const std::uint64_t key = pairKey(a, b);
  if (++touching[key] != 1) return;
  if (auto it = std::find(limbo.begin(), limbo.end(), key); it != limbo.end()) {
    limbo.erase(it);
    return;
  }
  events.push_back({colliders[a].owner->weak_from_this(), colliders[b].owner->weak_from_this(), trigger});
}

// Also called outside Step, when fixtures or bodies are destroyed or a body changes type.
void PhysicsWorld::Impl::EndContact(b2Contact* contact) {
  if (touching.empty()) return;
  const std::uint64_t key = pairKey(slotOf(contact->GetFixtureA()), slotOf(contact->GetFixtureB()));
  auto it = touching.find(key);
  if (it == touching.end()) return;
  if (--it->second > 0) return;
  touching.erase(it);
  if (switchingType) limbo.push_back(key);
}

namespace {

void deliver(World& world, Collider& self, Collider& other, bool trigger) {
  if (self.destroyed() || other.destroyed() || !self.isActiveAndEnabled()) return;
  const std::uint8_t hook = hookOf(trigger);
  Object& own = self.object();
  const Body* body = self.attachedBody();
  Object* bodyObject = body && &body->object() != &own ? &body->object() : nullptr;
  const std::shared_ptr<Object> keepOwn = own.eventHooks() & hook ? own.shared_from_this() : nullptr;
  const std::shared_ptr<Object> keepBody =
      bodyObject && (bodyObject->eventHooks() & hook) ? bodyObject->shared_from_this() : nullptr;
  if (keepOwn) {
    if (trigger)
      world.sendTriggerEnter(*keepOwn, other);
    else
      world.sendContact(*keepOwn, other);
  }
  if (!keepBody || self.destroyed() || other.destroyed()) return;
  if (trigger)
    world.sendTriggerEnter(*keepBody, other);
  else
    world.sendContact(*keepBody, other);
}

}  // namespace

void PhysicsWorld::Impl::dispatch() {
  if (events.empty()) return;
  std::vector<Event> batch;
  batch.swap(events);
  for (const Event& e : batch) {
    const std::shared_ptr<Component> a = e.a.lock(), b = e.b.lock();
    if (!a || !b) continue;
    auto& ca = static_cast<Collider&>(*a);
    auto& cb = static_cast<Collider&>(*b);
    deliver(world, ca, cb, e.trigger);
    deliver(world, cb, ca, e.trigger);
  }
}

}  // namespace eng
