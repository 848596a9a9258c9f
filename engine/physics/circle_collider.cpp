#include "engine/physics/circle_collider.hpp"

#include <string>

namespace eng {

void CircleCollider::describe(TypeBuilder<CircleCollider>& t) {
  describeCommon(t);
  t.field("radius", &CircleCollider::radius).check([](const CircleCollider& c) {
    return c.radius > 0 ? "" : std::string("expected a number above 0");
  });
}
ENGINE_REGISTER_TYPE(CircleCollider);

}  // namespace eng
