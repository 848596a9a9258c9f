#include "game/ambience/DestructorNubes.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/body.hpp"
#include "engine/physics/collider.hpp"

void DestructorNubes::describe(eng::TypeBuilder<DestructorNubes>& t) {
  t.contract([](const DestructorNubes& d, eng::ContractReport& report) {
    const auto* area = d.object().getBehaviour<eng::Collider>();
    if (!area || !area->isTrigger())
      report.fail(d.object(), "DestructorNubes needs a trigger collider on its object");
  });
}
ENGINE_REGISTER_TYPE(DestructorNubes);

void DestructorNubes::onTriggerEnter(eng::Collider& other) {
  // The cloud is the object of the body that entered, whichever of its colliders touched first.
  eng::Body* body = other.attachedBody();
  if (body && body->object().compareTag("Nube")) body->object().destroy();
}
