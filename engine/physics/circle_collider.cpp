/*
 * Adds a checked radius to the shared collider fields, so that a change by setter or by content
 * queues the same update before the next step.
 */
#include "engine/physics/circle_collider.hpp"

namespace eng {

void CircleCollider::describe(TypeBuilder<CircleCollider>& t) {
  describeCommon(t);
  t.field(field_rules::kRadius.field, &CircleCollider::radius_)
      .onChange(&CircleCollider::settingsChanged)
      .check([](const CircleCollider& c) { return field_rules::problem(field_rules::kRadius, c.radius()); });
}
ENGINE_REGISTER_TYPE(CircleCollider);

void CircleCollider::setRadius(float radius) { write(radius_, radius); }

}  // namespace eng
