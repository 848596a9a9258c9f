#pragma once
// The rules that the values of the physics components' fields keep, one entry per field, read by
// both places that check them: the scene loader (a value that breaks its rule stops the load with
// "expected ...") and the simulation when it takes the values (a value written by code or by an
// animation that breaks its rule is reported with the same words and replaced by the fallback).

#include "engine/math/math.hpp"

#include <cmath>
#include <string>

namespace eng::field_rules {

struct Number {
  const char* field;
  bool (*keeps)(float);
  const char* expected;  // what a good value is: "a number above 0"
  float fallback;
};

// A choice stored as an enum with the values 0 .. count - 1.
struct Choice {
  const char* field;
  int count;
  const char* expected;
};

// A size: both sides above 0; a side that is not is replaced by 1.
struct Size {
  const char* field;
  const char* expected;
};

inline bool positive(float v) { return v > 0; }
inline bool nonNegative(float v) { return v >= 0; }
inline bool anyFinite(float) { return true; }
inline bool unit(float v) { return v >= 0 && v <= 1; }

inline bool keeps(const Number& r, float v) { return std::isfinite(v) && r.keeps(v); }
inline bool keeps(const Choice& r, int v) { return v >= 0 && v < r.count; }
inline bool keeps(const Size&, Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && v.x > 0 && v.y > 0;
}

// For the loader's checks: empty when the value keeps the rule.
template <class Rule, class V>
std::string problem(const Rule& r, V v) {
  return keeps(r, v) ? std::string() : std::string("expected ") + r.expected;
}

// Bodies.
inline constexpr Choice kBodyType{"bodyType", 2, "Dynamic or Kinematic"};
inline constexpr Number kMass{"mass", positive, "a number above 0", 1};
inline constexpr Number kLinearDrag{"linearDrag", nonNegative, "a number of 0 or more", 0};
inline constexpr Number kAngularDrag{"angularDrag", nonNegative, "a number of 0 or more", 0};
inline constexpr Number kGravityScale{"gravityScale", anyFinite, "a finite number", 1};
inline constexpr Choice kCollisionDetection{"collisionDetection", 2, "Discrete or Continuous"};

// Colliders.
inline constexpr Number kFriction{"friction", nonNegative, "a number of 0 or more", 0.4f};
inline constexpr Number kBounciness{"bounciness", unit, "a number from 0 to 1", 0};
inline constexpr Number kRadius{"radius", positive, "a number above 0", 0.5f};
inline constexpr Size kSize{"size", "a width and a height above 0"};

}  // namespace eng::field_rules
