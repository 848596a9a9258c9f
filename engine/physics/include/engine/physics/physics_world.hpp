#pragma once
// The physics system: one Box2D world holding the bodies and colliders of every active object.
// Reached with world.system<PhysicsWorld>(); components join it when they become active and enabled
// and leave it when they stop being so.
//
// One physics step (System::physicsStep, after every behaviour's onPhysicsStep):
//   1. changes made since the last step reach Box2D: field writes (queued by the components' field
//      hooks, nothing is polled), transforms set by scripts, scales, colliders that joined; then
//      the area effectors push;
//   2. Box2D steps (sleeping off, so that moved or grown colliders are always seen);
//   3. every body writes its pose to its object;
//   4. the step's trigger entries and contact starts are dispatched, in the order Box2D found them,
//      to the objects whose behaviours override the hook.
//      Handlers may move, disable, destroy or create anything: the simulation is not running then.
// Same inputs give the same results, run after run.

#include "engine/core/system.hpp"
#include "engine/math/math.hpp"
#include "engine/physics/fwd.hpp"

#include <cstdint>
#include <memory>

namespace eng {

class Object;

class PhysicsWorld : public System {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;

  // World units per second squared; none by default.
  Vec2 gravity() const;
  void setGravity(Vec2 g);

  void physicsStep(float dt) override;

  // Membership and forwarding, for Body, Collider and AreaEffector.
  void addBody(Body& body);
  void removeBody(Body& body);
  void addCollider(Collider& collider);
  void removeCollider(Collider& collider);
  void addEffector(AreaEffector& effector);
  void removeEffector(AreaEffector& effector);
  Vec2 velocity(const Body& body) const;
  void setVelocity(Body& body, Vec2 v);
  float angularVelocity(const Body& body) const;
  void setAngularVelocity(Body& body, float degreesPerSecond);
  void addForce(Body& body, Vec2 force);
  void applyBodyType(Body& body);
  // A field of the component was written: it is taken again before the next step.
  void bodyChanged(Body& body);
  void colliderChanged(Collider& collider);
  // The tags of the collider's object, or of the body's, changed: its pairs are made again.
  void refilter(Collider& collider);
  void refilter(Body& body);

  // The world-space box around a collider's shape as the simulation holds it (with the changes of
  // the last step applied); false when the collider has no shape in the simulation.
  bool shapeBounds(const Collider& collider, Vec2& lower, Vec2& upper) const;

  // How many bodies and colliders are in the simulation (for tests and tools).
  int bodyCount() const;
  int colliderCount() const;
  // How many pairs of overlapping shapes the simulation keeps (a trigger pair that neither side
  // reacts to is never made).
  int pairCount() const;
  // The time Box2D spent inside its steps since the world began, by its own clock (for benchmarks:
  // what the simulation costs, apart from the engine around it).
  double simulationSeconds() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
