/*
 * Builds world boxes from collider shapes and joins them, with the invalid box as the neutral
 * start value.
 */
#include "game/hazards/Aabb.hpp"

#include "engine/core/object.hpp"
#include "engine/physics/collider.hpp"

#include <algorithm>
#include <cmath>

Aabb merge(const Aabb& a, const Aabb& b) {
  if (!a.valid) return b;
  if (!b.valid) return a;
  return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y)},
          {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y)},
          true};
}

Aabb boxOf(const eng::Collider& c) {
  const eng::Object& o = c.object();
  const eng::Collider::Shape forma = c.localShape();
  if (forma.circle) {
    const eng::Vec3 escala = o.lossyScale();
    // The larger axis scale is used, without its sign: radius 0.5 at scale (2, -3) gives 1.5.
    const float r = forma.radius * std::max(std::abs(escala.x), std::abs(escala.y));
    const eng::Vec2 centro = o.transformPoint(c.offset());
    return {centro - eng::Vec2{r, r}, centro + eng::Vec2{r, r}, true};
  }
  const eng::Vec2 h = forma.size * 0.5f;
  Aabb caja;
  // All four corners are transformed because a rotation can make any of them the outermost; the
  // first merge replaces the invalid `caja`.
  for (eng::Vec2 esquina :
       {eng::Vec2{-h.x, -h.y}, eng::Vec2{h.x, -h.y}, eng::Vec2{-h.x, h.y}, eng::Vec2{h.x, h.y}}) {
    const eng::Vec2 p = o.transformPoint(c.offset() + esquina);
    caja = merge(caja, {p, p, true});
  }
  return caja;
}
