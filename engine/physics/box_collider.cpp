#include "engine/physics/box_collider.hpp"

namespace eng {

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
  describeCommon(t);
  t.field("size", &BoxCollider::size);
}
ENGINE_REGISTER_TYPE(BoxCollider);

}  // namespace eng
