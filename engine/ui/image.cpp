#include "engine/ui/image.hpp"

namespace eng {

void Image::describe(TypeBuilder<Image>& t) {
  t.field("color", &Image::color)
      .choice("shape", &Image::shape, {"Circle", "Box", "RoundedBox", "Star", "Polygon", "Ring"})
      .field("cornerRadius", &Image::cornerRadius)
      .field("points", &Image::points)
      .field("innerRatio", &Image::innerRatio)
      .field("raycastTarget", &Image::raycastTarget);
}
ENGINE_REGISTER_TYPE(Image);

ShapeDesc Image::shapeFor(Vec2 size) const {
  ShapeDesc d;
  d.kind = shape >= 0 && shape <= static_cast<int>(ShapeKind::Ring) ? static_cast<ShapeKind>(shape)
                                                                    : ShapeKind::Box;
  d.size = size;
  d.cornerRadius = cornerRadius;
  d.points = points;
  d.innerRatio = innerRatio;
  return d;
}

}  // namespace eng
