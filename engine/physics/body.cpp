/*
 * Connects a Body component to its Box2D counterpart. Settings live in settings_ and are passed to
 * PhysicsWorld when they change during simulation; onEnable joins that world and onDisable leaves
 * it. Velocities go straight to the Box2D body while simulated_ is set and to kept values
 * otherwise, so they can be set and read in either state. Angular velocity is in degrees per
 * second here and in radians per second in Box2D.
 */
#include "engine/physics/body.hpp"

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/field_rules.hpp"
#include "engine/physics/physics_world.hpp"

#include <box2d/box2d.h>

#include <cmath>
#include <string>
#include <vector>

namespace eng {

void Body::describe(TypeBuilder<Body>& t) {
  namespace rules = field_rules;
  auto number = [&](const rules::Number& rule, float BodySettings::*member) {
    // The check holds the rule by reference, so pass only objects that outlive the registration,
    // as the namespace-level rules do; a temporary would dangle.
    t.field(rule.field, &Body::settings_, member)
        .onChange(&Body::settingsChanged)
        .check([&rule, member](const Body& b) { return rules::problem(rule, b.settings_.*member); });
  };
  auto choice = [&](const rules::Choice& rule, auto BodySettings::*member, std::vector<std::string> names) {
    t.choice(rule.field, &Body::settings_, member, std::move(names))
        .onChange(&Body::settingsChanged)
        .check([&rule, member](const Body& b) {
          return rules::problem(rule, static_cast<int>(b.settings_.*member));
        });
  };
  choice(rules::kBodyType, &BodySettings::bodyType, {"Dynamic", "Kinematic"});
  number(rules::kMass, &BodySettings::mass);
  number(rules::kLinearDrag, &BodySettings::linearDrag);
  number(rules::kAngularDrag, &BodySettings::angularDrag);
  number(rules::kGravityScale, &BodySettings::gravityScale);
  // Needs no check, since both values of a bool are valid.
  t.field("fixedRotation", &Body::settings_, &BodySettings::fixedRotation).onChange(&Body::settingsChanged);
  choice(rules::kCollisionDetection, &BodySettings::collisionDetection, {"Discrete", "Continuous"});
}
ENGINE_REGISTER_TYPE(Body);

void Body::settingsChanged() {
  if (inSimulation()) physics_->bodyChanged(*this);
}

void Body::setMass(float kg) { write(&BodySettings::mass, kg); }
void Body::setLinearDrag(float drag) { write(&BodySettings::linearDrag, drag); }
void Body::setAngularDrag(float drag) { write(&BodySettings::angularDrag, drag); }
void Body::setGravityScale(float scale) { write(&BodySettings::gravityScale, scale); }
void Body::setFixedRotation(bool fixed) { write(&BodySettings::fixedRotation, fixed); }
void Body::setCollisionDetection(CollisionDetection mode) { write(&BodySettings::collisionDetection, mode); }

void Body::onEnable() {
  // Cached before addBody, because the change hooks and onDisable reach the world through this
  // pointer.
  physics_ = &world().system<PhysicsWorld>();
  physics_->addBody(*this);
}

void Body::onDisable() {
  if (physics_) physics_->removeBody(*this);
}

void Body::onObjectTagsChanged() {
  if (inSimulation()) physics_->refilter(*this);
}

void Body::setBodyType(BodyType t) {
  // Stored first, since applyBodyType is given only the body and not the new type. Unlike the hook
  // of the described field, this calls applyBodyType instead of bodyChanged.
  settings_.bodyType = t;
  if (inSimulation()) physics_->applyBodyType(*this);
}

namespace {
// Off the hot paths of the setters (a scene's scripts call them for every body, every step).
[[gnu::cold, gnu::noinline]] void reportNotFinite(const Body& b, const char* what, Vec2 v,
                                                  const char* outcome) {
  logError(b.object().path(), ", Body: ", what, " (", v.x, ", ", v.y, ") is not finite; ", outcome);
}
[[gnu::cold, gnu::noinline]] void reportNotFinite(const Body& b, float degreesPerSecond) {
  logError(b.object().path(), ", Body: angular velocity ", degreesPerSecond,
           " is not finite; the angular velocity stays as it was");
}
}  // namespace

Vec2 Body::velocity() const {
  if (!simulated_) return keptVelocity_;
  const b2Vec2 v = simulated_->GetLinearVelocity();
  return {v.x, v.y};
}

void Body::setVelocity(Vec2 v) {
  // A NaN or infinity handed to Box2D would spread into the body's position at the next step, so
  // the old velocity is kept and the call is logged.
  if (!finite(v)) {
    reportNotFinite(*this, "velocity", v, "the velocity stays as it was");
    return;
  }
  if (simulated_)
    simulated_->SetLinearVelocity({v.x, v.y});
  else
    keptVelocity_ = v;
}

float Body::angularVelocity() const {
  // Only the Box2D value is converted; the kept one is already in degrees. A Box2D value of about
  // 3.14159 reads as 180.
  return simulated_ ? simulated_->GetAngularVelocity() * kRadToDeg : keptAngularVelocity_;
}

void Body::setAngularVelocity(float degreesPerSecond) {
  if (!std::isfinite(degreesPerSecond)) {
    reportNotFinite(*this, degreesPerSecond);
    return;
  }
  if (simulated_)
    simulated_->SetAngularVelocity(degreesPerSecond * kDegToRad);
  else
    keptAngularVelocity_ = degreesPerSecond;
}

void Body::addForce(Vec2 force) {
  if (!finite(force)) {
    reportNotFinite(*this, "force", force, "it is ignored");
    return;
  }
  // Acts at the centre of mass, so it adds no torque, and `true` wakes a sleeping body. Unlike a
  // velocity, a force is not kept for later: without a Box2D body it is dropped.
  if (simulated_) simulated_->ApplyForceToCenter({force.x, force.y}, true);
}

}  // namespace eng
