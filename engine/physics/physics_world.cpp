/*
 * Runs the physics step and passes the public calls of PhysicsWorld on to its Impl, which owns the
 * Box2D world and the slots of bodies and colliders. Components are found through their handles: a
 * slot index, checked in places against the slot's generation. Changes made between steps wait in
 * queues that step() empties before Box2D runs; velocities, forces and body types reach the Box2D
 * body at once. Positions pass through unscaled, while angles are degrees outside and radians
 * inside Box2D.
 */
#include "engine/physics/physics_world.hpp"

#include "detail/physics_world_impl.hpp"

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/area_effector.hpp"
#include "engine/physics/body.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

using namespace physics_detail;

namespace {
constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 3;
}  // namespace

PhysicsWorld::Impl::Impl(World& w) : world(w), b2(b2Vec2(0, 0)), dt(Time::kFixedStep) {
  b2.SetAllowSleeping(false);
  b2.SetContactListener(this);
  b2.SetContactFilter(this);
}

// Box2D holds plain pointers to this object, so they are cleared before the members are destroyed.
PhysicsWorld::Impl::~Impl() {
  b2.SetContactListener(nullptr);
  b2.SetContactFilter(nullptr);
}

// The order matters. dt is set first because following a kinematic body divides by it. Bodies go
// before colliders because a scaled body queues its colliders, and masses come after both because
// applyMass sums the fixtures then in place. Poses are written back, and the velocities of driven
// bodies restored, before handlers run in dispatch.
void PhysicsWorld::Impl::step(float stepSeconds) {
  dt = stepSeconds;
  syncBodies();
  forgetHearing();
  syncColliders();
  // A queued slot may since have been emptied, or had its mass applied by a type switch, which
  // clears massQueued; both are passed over.
  for (std::uint32_t slot : massQueue)
    if (bodies[slot].body && bodyInfo[slot].massQueued) applyMass(slot);
  massQueue.clear();
  pushEffectors();
  // Box2D sweeps every dynamic body against static and kinematic shapes when this is on, which
  // costs a crowded scene dearly: only while some body asks for it.
  b2.SetContinuousPhysics(continuousBodies > 0);
  b2.Step(dt, kVelocityIterations, kPositionIterations);
  // The profile is in milliseconds: a step of 2.5 adds 0.0025 seconds.
  simulationSeconds += b2.GetProfile().step / 1000.0;
  limbo.clear();
  writeBack();
  dispatch();
}

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld(World& world) : System(world), impl_(std::make_unique<Impl>(world)) {}
PhysicsWorld::~PhysicsWorld() = default;

Vec2 PhysicsWorld::gravity() const { return fromB2(impl_->b2.GetGravity()); }

void PhysicsWorld::setGravity(Vec2 g) {
  // An infinite or NaN gravity would spread into the velocity and position of every dynamic body
  // it acts on.
  if (!finite(g)) {
    logError("physics: gravity (", g.x, ", ", g.y, ") is not finite; it stays as it was");
    return;
  }
  impl_->b2.SetGravity(toB2(g));
}

void PhysicsWorld::physicsStep(float dt) { impl_->step(dt); }

void PhysicsWorld::addBody(Body& body) { impl_->addBody(body); }
void PhysicsWorld::removeBody(Body& body) { impl_->removeBody(body); }
void PhysicsWorld::addCollider(Collider& collider) { impl_->addCollider(collider); }
void PhysicsWorld::removeCollider(Collider& collider) { impl_->removeCollider(collider); }

// Effectors are counted per object, so only the first on an object has its pairs filtered again;
// adding one twice changes nothing.
void PhysicsWorld::addEffector(AreaEffector& effector) {
  auto& list = impl_->effectors;
  if (std::find(list.begin(), list.end(), &effector) != list.end()) return;
  list.push_back(&effector);
  impl_->effectorCollidersStale = true;
  // Its triggers now push whatever enters them: their pairs are made whoever hears them.
  if (++impl_->effectorObjects[&effector.object()] == 1) impl_->refilterObject(effector.object());
}

void PhysicsWorld::removeEffector(AreaEffector& effector) {
  auto& list = impl_->effectors;
  const auto it = std::find(list.begin(), list.end(), &effector);
  if (it == list.end()) return;
  list.erase(it);
  impl_->effectorCollidersStale = true;
  // With two effectors on the object the count drops to 1 and the pairs stay; at 0 the entry goes
  // and the pairs are filtered anew.
  const auto count = impl_->effectorObjects.find(&effector.object());
  if (--count->second > 0) return;
  impl_->effectorObjects.erase(count);
  impl_->refilterObject(effector.object());
}

void PhysicsWorld::bodyChanged(Body& body) { impl_->bodyChanged(body); }
void PhysicsWorld::colliderChanged(Collider& collider) { impl_->colliderChanged(collider); }

void PhysicsWorld::refilter(Collider& collider) { impl_->refilter(collider.handle().index()); }

// The body must be in the simulation, as its index is used unchecked.
void PhysicsWorld::refilter(Body& body) {
  for (std::uint32_t c : impl_->bodyInfo[body.handle().index()].attached) impl_->refilter(c);
}

Vec2 PhysicsWorld::velocity(const Body& body) const {
  return fromB2(impl_->hot(body).body->GetLinearVelocity());
}

void PhysicsWorld::setVelocity(Body& body, Vec2 v) { impl_->hot(body).body->SetLinearVelocity(toB2(v)); }

float PhysicsWorld::angularVelocity(const Body& body) const {
  return impl_->hot(body).body->GetAngularVelocity() * kRadToDeg;
}

void PhysicsWorld::setAngularVelocity(Body& body, float degreesPerSecond) {
  impl_->hot(body).body->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

// Box2D ignores the force unless the body is dynamic, and clears it after the step.
void PhysicsWorld::addForce(Body& body, Vec2 force) {
  impl_->hot(body).body->ApplyForceToCenter(toB2(force), true);
}

void PhysicsWorld::applyBodyType(Body& body) {
  impl_->hot(body);  // checks the handle
  const std::uint32_t slot = body.handle().index();
  auto& values = impl_->bodyInfo[slot].values;
  // Anything but Kinematic counts as dynamic here, even a value out of range.
  values.type = body.type() == BodyType::Kinematic ? b2_kinematicBody : b2_dynamicBody;
  impl_->setType(slot, values.type);
}

bool PhysicsWorld::shapeBounds(const Collider& collider, Vec2& lower, Vec2& upper) const {
  const PhysicsHandle& h = collider.handle();
  // The generation differs when the slot has been given up since, so an old handle finds nothing;
  // lower and upper are then left untouched.
  if (!h.valid() || impl_->colliders[h.index()].generation != h.generation()) return false;
  const b2Fixture* fixture = impl_->colliders[h.index()].fixture;
  if (!fixture) return false;
  const b2Transform& xf = fixture->GetBody()->GetTransform();
  // Inverted infinite bounds let the first corner set both.
  b2Vec2 lo(INFINITY, INFINITY), hi(-INFINITY, -INFINITY);
  if (fixture->GetType() == b2Shape::e_circle) {
    const auto* circle = static_cast<const b2CircleShape*>(fixture->GetShape());
    const b2Vec2 c = b2Mul(xf, circle->m_p);
    const b2Vec2 r(circle->m_radius, circle->m_radius);
    lo = c - r;
    hi = c + r;
  } else {
    // The polygon's own corners, without the skin Box2D adds around it.
    const auto* poly = static_cast<const b2PolygonShape*>(fixture->GetShape());
    // Corners are turned before they are compared: a 2 by 1 box turned 90 degrees gives bounds 1
    // wide and 2 high.
    for (int32 i = 0; i < poly->m_count; ++i) {
      const b2Vec2 v = b2Mul(xf, poly->m_vertices[i]);
      lo = b2Min(lo, v);
      hi = b2Max(hi, v);
    }
  }
  lower = fromB2(lo);
  upper = fromB2(hi);
  return true;
}

int PhysicsWorld::bodyCount() const { return impl_->bodyCount; }
int PhysicsWorld::colliderCount() const { return impl_->colliderCount; }
// Box2D keeps a contact while the enlarged bounding boxes overlap, so pairs not quite touching
// count too.
int PhysicsWorld::pairCount() const { return impl_->b2.GetContactCount(); }
double PhysicsWorld::simulationSeconds() const { return impl_->simulationSeconds; }

}  // namespace eng
