/*
 * Describes a sprite's fields to the type registry, with checks on some values, and asks the world
 * for RenderSystem, which does the drawing.
 */
#include "engine/render/sprite.hpp"

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/render/render_system.hpp"

namespace eng {

void Sprite::describe(TypeBuilder<Sprite>& t) {
  // A check returns an empty string when the value is fine. The one on `points` looks at the
  // number whatever the kind.
  t.choice("kind", &Sprite::shape, &ShapeDesc::kind,
           {"Circle", "Box", "RoundedBox", "Star", "Polygon", "Ring"})
      .field("size", &Sprite::shape, &ShapeDesc::size)
      .field("cornerRadius", &Sprite::shape, &ShapeDesc::cornerRadius)
      .field("points", &Sprite::shape, &ShapeDesc::points)
      .check(
          [](const Sprite& s) { return s.shape.points >= 3 ? "" : std::string("expected 3 or more points"); })
      .field("innerRatio", &Sprite::shape, &ShapeDesc::innerRatio)
      .check([](const Sprite& s) {
        const float r = s.shape.innerRatio;
        // NaN fails both comparisons and so gets the message.
        return r >= 0 && r <= 1 ? "" : std::string("expected a fraction from 0 to 1");
      })
      .field("color", &Sprite::color)
      .field("sortingLayer", &Sprite::sortingLayer)
      .check([](const Sprite& s) { return s.world().system<RenderSystem>().checkLayer(s.sortingLayer); })
      .field("order", &Sprite::order);
}
ENGINE_REGISTER_TYPE(Sprite);

// The result is unused: a sprite draws nothing itself, RenderSystem finds it and draws it.
void Sprite::onEnable() { world().system<RenderSystem>(); }

}  // namespace eng
