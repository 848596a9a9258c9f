/*
 * Hands the velocity registered as a field to the Body on the same object once, at start, and
 * leaves the motion alone afterwards; without a Body, onStart does nothing and the contract
 * reports it.
 */
#include "samples/physics/PhysicsDemoLaunch.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/body.hpp"

void PhysicsDemoLaunch::describe(eng::TypeBuilder<PhysicsDemoLaunch>& t) {
  t.field("velocity", &PhysicsDemoLaunch::velocity)
      .contract([](const PhysicsDemoLaunch& l, eng::ContractReport& r) {
        if (!l.object().getBehaviour<eng::Body>())
          r.fail(l.object(), "PhysicsDemoLaunch needs a Body on the same object");
      });
}
ENGINE_REGISTER_TYPE(PhysicsDemoLaunch);

void PhysicsDemoLaunch::onStart() {
  if (eng::Body* body = object().getBehaviour<eng::Body>()) body->setVelocity(velocity);
}
