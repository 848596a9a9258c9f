#include "engine/physics/circle_collider.hpp"

namespace eng {

void CircleCollider::describe(TypeBuilder<CircleCollider>& t) {
  describeCommon(t);
  t.field("radius", &CircleCollider::radius);
}
ENGINE_REGISTER_TYPE(CircleCollider);

}  // namespace eng
