// Area effectors: before each step, every dynamic body overlapping an effector's trigger is pushed.

#include "detail/physics_world_impl.hpp"

#include "engine/core/object.hpp"
#include "engine/physics/area_effector.hpp"

namespace eng {

using namespace physics_detail;

// Walks the contact lists Box2D already holds, so it finds only pairs that ShouldCollide let
// through, which it does for effector objects even when no handler listens.
void PhysicsWorld::Impl::pushEffectors() {
  if (effectorCollidersStale) {
    // The colliders in the simulation on each effector's object, in the object's order.
    effectorColliders.resize(effectors.size());
    // Entry i of effectorColliders belongs to effectors[i], so the flag must be set whenever
    // either side changes.
    for (std::size_t i = 0; i < effectors.size(); ++i) {
      effectorColliders[i].clear();
      for (const auto& comp : effectors[i]->object().components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->handle_.valid())
          effectorColliders[i].push_back(c);
    }
    effectorCollidersStale = false;
  }
  for (std::size_t i = 0; i < effectors.size(); ++i) {
    AreaEffector* e = effectors[i];
    const float magnitude = e->forceMagnitude;
    if (!finite(magnitude) || !finite(e->forceAngle) || magnitude == 0) continue;
    // An angle of 90 on an object turned by 30 pushes along 120, or along 90 with useGlobalAngle.
    const float angle = e->forceAngle + (e->useGlobalAngle ? 0.0f : e->object().rotation());
    const b2Vec2 force = toB2(Vec2::fromAngle(angle) * magnitude);
    // A fresh stamp per effector: a body overlapping through several fixtures is pushed once,
    // while a second effector still adds its own force.
    ++pushStamp;
    for (Collider* c : effectorColliders[i]) {
      if (!c->isTrigger()) continue;
      b2Fixture* fixture = colliders[c->handle_.index()].fixture;
      if (!fixture || !fixture->IsSensor()) continue;
      b2Body* own = fixture->GetBody();
      for (b2ContactEdge* edge = own->GetContactList(); edge; edge = edge->next) {
        b2Contact* contact = edge->contact;
        if (!contact->IsTouching()) continue;
        // The list covers the whole body, so contacts of its other fixtures give null here.
        b2Fixture* other = contact->GetFixtureA() == fixture   ? contact->GetFixtureB()
                           : contact->GetFixtureB() == fixture ? contact->GetFixtureA()
                                                               : nullptr;
        if (!other) continue;
        b2Body* target = other->GetBody();
        // Must precede the lookup below: a collider's own static body has no user data, hence no
        // slot.
        if (target == own || target->GetType() != b2_dynamicBody) continue;
        BodyCold& b = bodyInfo[target->GetUserData().pointer - 1];
        if (b.pushStamp == pushStamp) continue;
        b.pushStamp = pushStamp;
        target->ApplyForceToCenter(force, true);
      }
    }
  }
}

}  // namespace eng
