/*
 * Works on plain values that are copied freely and share no state. Functions that take an angle
 * take degrees and convert just before calling the trigonometric functions. Degenerate input gets
 * a fixed result instead of a division by zero: a vector too short to normalise gives zero, and a
 * matrix that can't be inverted gives the identity. Affine2 uses column vectors, so in a product
 * the right-hand matrix acts first.
 */
#pragma once
// Small value types shared by every engine area: vectors, colours and the 2D affine transform.

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

inline constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
inline constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

struct Vec2 {
  float x = 0, y = 0;

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) { return *this = *this + o; }
  constexpr Vec2& operator-=(Vec2 o) { return *this = *this - o; }
  constexpr Vec2& operator*=(float s) { return *this = *this * s; }
  // Exact comparison, with no tolerance: a NaN component makes a vector unequal even to itself.
  constexpr bool operator==(const Vec2&) const = default;

  float length() const { return std::sqrt(x * x + y * y); }
  constexpr float lengthSquared() const { return x * x + y * y; }
  Vec2 normalized() const {
    const float l = length();
    // Below this length the direction would be mostly rounding noise or a division by zero, so the
    // result is the zero vector, not a unit one.
    return l > 1e-6f ? Vec2{x / l, y / l} : Vec2{};
  }
  static constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
  // Unit vector of an angle in degrees: 0 points right, 90 up.
  static Vec2 fromAngle(float degrees) {
    return {std::cos(degrees * kDegToRad), std::sin(degrees * kDegToRad)};
  }
  // Moves `from` towards `to` by at most `maxDistance`, never overshooting.
  static Vec2 moveTowards(Vec2 from, Vec2 to, float maxDistance) {
    const Vec2 d = to - from;
    const float l = d.length();
    // The second test keeps the division below from a zero length even when maxDistance is
    // negative. From (0, 0) to (3, 4) with 2, l is 5 and the result is (1.2, 1.6).
    if (l <= maxDistance || l < 1e-9f) return to;
    return from + d * (maxDistance / l);
  }
};

inline bool finite(float f) { return std::isfinite(f); }
inline bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
  float x = 0, y = 0, z = 0;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Not explicit, so a Vec2 converts by itself to a Vec3 with z 0.
  constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}

  constexpr Vec2 xy() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
  constexpr bool operator==(const Vec3&) const = default;
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  static Vec3 moveTowards(Vec3 from, Vec3 to, float maxDistance) {
    const Vec3 d = to - from;
    const float l = d.length();
    if (l <= maxDistance || l < 1e-9f) return to;
    return from + d * (maxDistance / l);
  }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color rgba8(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
  // t is not clamped: outside 0 to 1 the channels run past p or q. Alpha is blended like the
  // colours.
  static constexpr Color lerp(Color p, Color q, float t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
  }
};

// Row-major 2x3 affine matrix: [a b tx; c d ty].
struct Affine2 {
  float a = 1, b = 0, tx = 0;
  float c = 0, d = 1, ty = 0;

  // Scales first, then turns, then translates. With t (10, 0), 90 degrees and s (2, 1), the point
  // (1, 0) becomes (2, 0), then (0, 2), then (10, 2).
  static Affine2 trs(Vec2 t, float degrees, Vec2 s) {
    // No turn, the most common case, has a cosine of exactly 1 and a sine of (signed) 0.
    const bool square = degrees == 0;
    const float cs = square ? 1.0f : std::cos(degrees * kDegToRad);
    const float sn = square ? degrees : std::sin(degrees * kDegToRad);
    return {cs * s.x, -sn * s.y, t.x, sn * s.x, cs * s.y, t.y};
  }
  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + b * o.c, a * o.b + b * o.d, a * o.tx + b * o.ty + tx,
            c * o.a + d * o.c, c * o.b + d * o.d, c * o.tx + d * o.ty + ty};
  }
  Vec2 apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
  // Leaves out the translation, for directions and offsets rather than positions.
  Vec2 applyVector(Vec2 v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }
  Affine2 inverse() const {
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return {};
    const float id = 1.0f / det;
    const float na = d * id, nb = -b * id, nc = -c * id, nd = a * id;
    // The inverse must undo the translation before the linear part, so its own translation is the
    // old one passed through the inverted linear part and negated.
    return {na, nb, -(na * tx + nb * ty), nc, nd, -(nc * tx + nd * ty)};
  }
  Vec2 translation() const { return {tx, ty}; }
};

// Wraps an angle in degrees into (-180, 180].
inline float wrapDegrees(float deg) {
  // fmod keeps the sign and leaves a value strictly between -360 and 360, so one correction is
  // enough: 270 becomes -90, and -180 becomes 180.
  float r = std::fmod(deg, 360.0f);
  if (r <= -180.0f) r += 360.0f;
  if (r > 180.0f) r -= 360.0f;
  return r;
}

}  // namespace eng
