#pragma once
// A simulated body on an object: dynamic (moved by forces and contacts) or kinematic (moved only by
// its velocity or by setting its object's transform; it pushes dynamic bodies and is not pushed).
// Colliders on the object and on its descendants attach to the nearest body above them.
//
// Field writes (the setters, the scene loader, animation keys) take effect before the next physics
// step: each marks the body as changed, and the simulation takes its settings again then, checked
// against the rules of field_rules.hpp; the methods that act at once say so. After each step the body
// writes its simulated pose to its object. When a script sets the object's transform (or an
// ancestor's), the body follows before the next step: a dynamic body jumps there keeping its
// velocity; a kinematic body travels there over the step, so that it pushes what is in its way
// (jumps farther than a unit per step are taken at once).
//
// Forces follow Box2D: over a step of dt, v' = (v + (F / mass + g * gravityScale) * dt) / (1 + dt *
// linearDrag), and a body never travels more than 2 units per step (100 units/s at the fixed step). Forces on
// a kinematic body are ignored. Only one Body per object joins the simulation.

#include "engine/core/component.hpp"
#include "engine/core/fwd.hpp"
#include "engine/math/math.hpp"
#include "engine/physics/fwd.hpp"
#include "engine/physics/physics_handle.hpp"

class b2Body;

namespace eng {

enum class BodyType { Dynamic = 0, Kinematic = 1 };
// How a body meets what it hits. Discrete checks the shapes where each step leaves them: a body
// faster than its own size plus the wall's thickness per step can pass through. Continuous also
// sweeps the body over the step against static and kinematic shapes and other bodies, at a cost
// for every dynamic body of the world while at least one body asks for it (Box2D switches this for
// the whole world).
enum class CollisionDetection { Discrete = 0, Continuous = 1 };

// The settings of a body as content gives them (the field names of content).
struct BodySettings {
  BodyType bodyType = BodyType::Dynamic;
  float mass = 1;             // above 0
  float linearDrag = 0;       // 0 or more
  float angularDrag = 0.05f;  // 0 or more
  float gravityScale = 1;     // finite
  bool fixedRotation = false;
  CollisionDetection collisionDetection = CollisionDetection::Discrete;
};

class Body : public Component {
 public:
  static void describe(TypeBuilder<Body>& t);

  const BodySettings& settings() const { return settings_; }
  float mass() const { return settings_.mass; }
  void setMass(float kg);
  float linearDrag() const { return settings_.linearDrag; }
  void setLinearDrag(float drag);
  float angularDrag() const { return settings_.angularDrag; }
  void setAngularDrag(float drag);
  float gravityScale() const { return settings_.gravityScale; }
  void setGravityScale(float scale);
  bool fixedRotation() const { return settings_.fixedRotation; }
  void setFixedRotation(bool fixed);
  CollisionDetection collisionDetection() const { return settings_.collisionDetection; }
  void setCollisionDetection(CollisionDetection mode);

  BodyType type() const {
    return settings_.bodyType == BodyType::Kinematic ? BodyType::Kinematic : BodyType::Dynamic;
  }
  // Switches at once; contacts under way are kept (no new entry events for overlaps that go on).
  void setBodyType(BodyType t);

  // World units per second. Outside the simulation (object inactive, body disabled) the value is
  // kept and applied when the body joins again.
  Vec2 velocity() const;
  void setVelocity(Vec2 v);
  // Degrees per second, counter-clockwise.
  float angularVelocity() const;
  void setAngularVelocity(float degreesPerSecond);
  // Adds a force (world units, at the centre of mass) for the next physics step only.
  void addForce(Vec2 force);

  bool inSimulation() const { return handle_.valid(); }
  const PhysicsHandle& handle() const { return handle_; }

 protected:
  void onEnable() override;
  void onDisable() override;
  void onObjectTagsChanged() override;

 private:
  friend class PhysicsWorld;
  // After any write of the settings: the simulation takes them again before the next step.
  void settingsChanged();
  template <class V>
  void write(V BodySettings::*setting, V value) {
    settings_.*setting = value;
    settingsChanged();
  }

  // What every force and velocity call reads comes first: the Box2D body while the body is in the
  // simulation (set and cleared by PhysicsWorld with the handle), which those calls go to directly.
  b2Body* simulated_ = nullptr;
  PhysicsHandle handle_;
  PhysicsWorld* physics_ = nullptr;  // the system, once the body has joined it
  BodySettings settings_;
  Vec2 keptVelocity_{};
  float keptAngularVelocity_ = 0;
};

}  // namespace eng
