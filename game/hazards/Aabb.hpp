#pragma once
// Axis-aligned boxes in world units, for the level's bounds (what shots may not leave) and for the
// scene checker's rules on shooters' levels.

#include "engine/core/fwd.hpp"
#include "engine/math/math.hpp"

struct Aabb {
  eng::Vec2 min, max;
  bool valid = false;

  bool contains(eng::Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  Aabb grown(float margen) const {
    return {min - eng::Vec2{margen, margen}, max + eng::Vec2{margen, margen}, valid};
  }
};

// The smallest box holding both (an invalid box holds nothing).
Aabb merge(const Aabb& a, const Aabb& b);
// The world box around a collider's shape (through its object's world transform).
Aabb boxOf(const eng::Collider& c);
