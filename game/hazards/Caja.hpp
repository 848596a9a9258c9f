#pragma once
// Axis-aligned boxes in world units, for the level's bounds (what shots may not leave) and for the
// scene checker's rules on shooters' levels.

#include "engine/core/math.hpp"

namespace eng {
class Collider;
}

struct Caja {
  eng::Vec2 min, max;
  bool valida = false;

  bool contiene(eng::Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  Caja ampliada(float margen) const {
    return {min - eng::Vec2{margen, margen}, max + eng::Vec2{margen, margen}, valida};
  }
};

// The smallest box holding both (an invalid box holds nothing).
Caja unir(const Caja& a, const Caja& b);
// The world box around a collider's shape (through its object's world transform).
Caja cajaDe(const eng::Collider& c);
