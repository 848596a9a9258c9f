/*
 * Passes the configured velocity to the body once, when the behaviour starts. If the body is
 * outside the simulation at that moment, Body keeps the value; a non-finite one is logged and
 * refused there.
 */
#include "engine/physics/demo/physics_demo_launch.hpp"

#include "engine/core/object.hpp"
#include "engine/physics/body.hpp"

namespace eng {

void PhysicsDemoLaunch::describe(TypeBuilder<PhysicsDemoLaunch>& t) {
  t.field("velocity", &PhysicsDemoLaunch::velocity)
      .contract([](const PhysicsDemoLaunch& l, ContractReport& r) {
        if (!l.object().getBehaviour<Body>())
          r.fail(l.object(), "PhysicsDemoLaunch needs a Body on the same object");
      });
}
ENGINE_REGISTER_TYPE(PhysicsDemoLaunch);

void PhysicsDemoLaunch::onStart() {
  if (Body* body = object().getBehaviour<Body>()) body->setVelocity(velocity);
}

}  // namespace eng
