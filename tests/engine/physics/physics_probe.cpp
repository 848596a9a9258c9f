/*
 * Turns each physics callback into a log entry, then applies whichever reactions the test switched
 * on, all inside the handler.
 */
#include "physics_probe.hpp"

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"

namespace physicstest {

void PhysicsProbe::describe(eng::TypeBuilder<PhysicsProbe>& t) {
  t.field("destroyOther", &PhysicsProbe::destroyOther)
      .field("disableOwnCollider", &PhysicsProbe::disableOwnCollider)
      .field("destroyOwnCollider", &PhysicsProbe::destroyOwnCollider)
      .field("loadScene", &PhysicsProbe::loadScene);
}
ENGINE_REGISTER_TYPE(PhysicsProbe);

void PhysicsProbe::record(const char* kind, eng::Collider& other) {
  // Name and tag are read before any reaction can touch the other object; both lists grow
  // together, so equal indexes describe one event.
  events.push_back(std::string(kind) + ":" + other.object().name());
  tags.push_back(other.object().tag());
  if (destroyOther) other.object().destroy();
  if (disableOwnCollider)
    for (eng::Collider* c : object().getBehaviours<eng::Collider>()) c->setEnabled(false);
  if (destroyOwnCollider)
    for (eng::Collider* c : object().getBehaviours<eng::Collider>()) world().destroy(*c);
  // Comes last because the load happens within this call, while the steps above still need this
  // probe's own object.
  if (!loadScene.empty()) world().loadSceneNow(loadScene);
}

}  // namespace physicstest
