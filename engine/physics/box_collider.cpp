/*
 * Adds a checked size to the fields shared by colliders; the setter and the field hook both end in
 * settingsChanged.
 */
#include "engine/physics/box_collider.hpp"

namespace eng {

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
  describeCommon(t);
  t.field(field_rules::kSize.field, &BoxCollider::size_)
      .onChange(&BoxCollider::settingsChanged)
      .check([](const BoxCollider& c) { return field_rules::problem(field_rules::kSize, c.size()); });
}
ENGINE_REGISTER_TYPE(BoxCollider);

void BoxCollider::setSize(Vec2 size) { write(size_, size); }

}  // namespace eng
