/*
 * Describes Image's content fields to the type registry, each range check beside the field it
 * guards. Four fields sit inside the nested shape and are reached through two member pointers. A
 * check returns an empty string for a good value and otherwise the text of what was expected.
 */
#include "engine/ui/image.hpp"

#include "engine/core/registry.hpp"

#include <string>

namespace eng {

void Image::describe(TypeBuilder<Image>& t) {
  t.field("color", &Image::color)
      .choice("kind", &Image::shape, &ShapeDesc::kind,
              {"Circle", "Box", "RoundedBox", "Star", "Polygon", "Ring"})
      .field("cornerRadius", &Image::shape, &ShapeDesc::cornerRadius)
      .check([](const Image& i) {
        return i.shape.cornerRadius >= 0 ? std::string() : "expected a radius of 0 or more";
      })
      .field("points", &Image::shape, &ShapeDesc::points)
      .check([](const Image& i) {
        return i.shape.points >= 3 && i.shape.points <= 64 ? std::string()
                                                           : "expected 3 to 64 points or sides";
      })
      .field("innerRatio", &Image::shape, &ShapeDesc::innerRatio)
      .check([](const Image& i) {
        // Comparisons with NaN are false, so a NaN ratio is refused as well.
        return i.shape.innerRatio > 0 && i.shape.innerRatio < 1
                   ? std::string()
                   : "expected a ratio between 0 and 1 (both excluded)";
      })
      .field("raycastTarget", &Image::raycastTarget);
}
ENGINE_REGISTER_TYPE(Image);

}  // namespace eng
