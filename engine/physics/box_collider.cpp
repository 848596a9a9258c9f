#include "engine/physics/box_collider.hpp"

#include <string>

namespace eng {

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
  describeCommon(t);
  t.field("size", &BoxCollider::size).check([](const BoxCollider& c) {
    return c.size.x > 0 && c.size.y > 0 ? "" : std::string("expected a width and a height above 0");
  });
}
ENGINE_REGISTER_TYPE(BoxCollider);

}  // namespace eng
