#include "engine/physics/body.hpp"

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/physics_world.hpp"

#include <cmath>
#include <string>

namespace eng {

namespace {
std::string atLeastZero(float v) { return v >= 0 ? "" : "expected a number of 0 or more"; }
}  // namespace

void Body::describe(TypeBuilder<Body>& t) {
  t.choice("bodyType", &Body::bodyType, {"Dynamic", "Kinematic"})
      .check([](const Body& b) {
        return b.bodyType == 0 || b.bodyType == 1 ? "" : std::string("expected Dynamic or Kinematic");
      })
      .field("mass", &Body::mass)
      .check([](const Body& b) { return b.mass > 0 ? "" : std::string("expected a number above 0"); })
      .field("linearDrag", &Body::linearDrag)
      .check([](const Body& b) { return atLeastZero(b.linearDrag); })
      .field("angularDrag", &Body::angularDrag)
      .check([](const Body& b) { return atLeastZero(b.angularDrag); })
      .field("gravityScale", &Body::gravityScale)
      .field("fixedRotation", &Body::fixedRotation)
      .choice("collisionDetection", &Body::collisionDetection, {"Discrete", "Continuous"})
      .check([](const Body& b) {
        return b.collisionDetection == 0 || b.collisionDetection == 1
                   ? ""
                   : std::string("expected Discrete or Continuous");
      });
}
ENGINE_REGISTER_TYPE(Body);

namespace {
bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

void Body::onEnable() {
  physics_ = &world().system<PhysicsWorld>();
  physics_->addBody(*this);
}

void Body::onDisable() {
  if (physics_) physics_->removeBody(*this);
}

void Body::setBodyType(BodyType t) {
  bodyType = static_cast<int>(t);
  if (inSimulation()) physics_->applyBodyType(*this);
}

Vec2 Body::velocity() const { return inSimulation() ? physics_->velocity(*this) : keptVelocity_; }

void Body::setVelocity(Vec2 v) {
  if (!finite(v)) {
    logError(object().path(), ", Body: velocity (", v.x, ", ", v.y,
             ") is not finite; the velocity stays as it was");
    return;
  }
  if (inSimulation())
    physics_->setVelocity(*this, v);
  else
    keptVelocity_ = v;
}

float Body::angularVelocity() const {
  return inSimulation() ? physics_->angularVelocity(*this) : keptAngularVelocity_;
}

void Body::setAngularVelocity(float degreesPerSecond) {
  if (!std::isfinite(degreesPerSecond)) {
    logError(object().path(), ", Body: angular velocity ", degreesPerSecond,
             " is not finite; the angular velocity stays as it was");
    return;
  }
  if (inSimulation())
    physics_->setAngularVelocity(*this, degreesPerSecond);
  else
    keptAngularVelocity_ = degreesPerSecond;
}

void Body::addForce(Vec2 force) {
  if (!finite(force)) {
    logError(object().path(), ", Body: force (", force.x, ", ", force.y, ") is not finite; it is ignored");
    return;
  }
  if (inSimulation()) physics_->addForce(*this, force);
}

}  // namespace eng
