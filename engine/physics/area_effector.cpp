/*
 * Registers the effector's fields and contract and keeps the physics world's effector list in step
 * with whether the component is enabled. No force is computed here: the world holds plain pointers
 * to the listed effectors, so each must leave the list when disabled.
 */
#include "engine/physics/area_effector.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"

namespace eng {

void AreaEffector::describe(TypeBuilder<AreaEffector>& t) {
  t.field("forceMagnitude", &AreaEffector::forceMagnitude)
      .field("forceAngle", &AreaEffector::forceAngle)
      .field("useGlobalAngle", &AreaEffector::useGlobalAngle)
      .contract([](const AreaEffector& e, ContractReport& report) {
        // One trigger among several colliders is enough; an object with only solid colliders, or
        // none, fails the contract.
        for (const Collider* c : e.object().getBehaviours<Collider>())
          if (c->isTrigger()) return;
        report.fail(e.object(), "AreaEffector needs a trigger collider (isTrigger true) on the same object");
      });
}
ENGINE_REGISTER_TYPE(AreaEffector);

void AreaEffector::onEnable() { world().system<PhysicsWorld>().addEffector(*this); }

void AreaEffector::onDisable() {
  if (auto* physics = world().findSystem<PhysicsWorld>()) physics->removeEffector(*this);
}

}  // namespace eng
