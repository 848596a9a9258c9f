/*
 * Turns vector shapes into triangles, one shape per add(). The outline is traced in local units,
 * mapped to window pixels and stripped of near-duplicate points, then filled as a fan around the
 * centre or, for a ring with a hole, as a band. Both paths take their inner and outer edge points
 * from offsets() and append to the same vertex and index lists, which grow until clear(). Scratch
 * vectors are overwritten by the next shape, so a mesh handles one shape at a time.
 */
#include "engine/render/shape_mesh.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace eng {
namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
// How far a curve's segments may stray from the true curve, in pixels.
constexpr float kMaxDeviationPixels = 0.2f;

// Segments for a whole circle of this radius: a chord spanning angle a strays r (1 - cos(a/2)).
int segments(float pixelRadius) {
  // Below a radius of 0.1 the acos argument would drop under -1 and give NaN, so tiny curves take
  // the minimum here.
  if (pixelRadius <= kMaxDeviationPixels) return 12;
  const float halfAngle = std::acos(1 - kMaxDeviationPixels / pixelRadius);
  // Radius 100: acos(0.998) is about 0.0633, pi over that is about 49.7, so 50 segments. The cap
  // of 256 is reached near radius 2650; larger curves stray further than the tolerance.
  const float n = std::ceil(std::numbers::pi_v<float> / halfAngle);
  return static_cast<int>(std::clamp(n, 12.0f, 256.0f));
}

// The unit circle's points for `n` segments (12 to 256), (cos a, sin a) at a = 2 pi i / n: made once
// per segment count, as every frame asks again for the same few (frames are drawn on one thread).
const std::vector<Vec2>& unitCircle(int n) {
  static std::array<std::vector<Vec2>, 257> circles;
  // The array is static and a filled slot is not touched again, so the returned reference stays
  // valid across later calls.
  std::vector<Vec2>& points = circles[static_cast<std::size_t>(std::clamp(n, 0, 256))];
  if (points.empty())
    for (int i = 0; i < n; ++i) {
      const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(n);
      points.push_back({std::cos(a), std::sin(a)});
    }
  return points;
}

// Shoelace sum: positive for a counter-clockwise outline, negative for a clockwise one, near zero
// for a collapsed one.
float signedArea(const std::vector<Vec2>& p) {
  float a = 0;
  for (std::size_t i = 0, n = p.size(); i < n; ++i) {
    const Vec2 u = p[i], v = p[(i + 1) % n];
    a += u.x * v.y - v.x * u.y;
  }
  return a * 0.5f;
}

}  // namespace

void ShapeMesh::outline(const ShapeDesc& shape, float pixelRadius, std::vector<Vec2>& out) {
  out.clear();
  const float hx = shape.size.x * 0.5f, hy = shape.size.y * 0.5f;
  switch (shape.kind) {
    case ShapeKind::Circle:
    case ShapeKind::Ring: {
      for (const Vec2 p : unitCircle(segments(pixelRadius))) out.push_back({hx * p.x, hy * p.y});
      break;
    }
    case ShapeKind::Box:
      out = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
      break;
    case ShapeKind::RoundedBox: {
      const float r = std::clamp(shape.cornerRadius, 0.0f, std::min(hx, hy));
      if (r <= 0) {
        out = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
        break;
      }
      const float cornerPixels = pixelRadius * r / std::max(hx, hy);
      // A quarter of the full circle's segments, rounded up: 50 gives 13. Each corner then emits m
      // + 1 points, both arc ends included.
      const int m = std::clamp((segments(cornerPixels) + 3) / 4, 2, 64);
      // Bottom right, top right, top left, bottom left: the order has to match the start angles
      // below for the outline to run counter-clockwise.
      const Vec2 centres[4] = {{hx - r, -hy + r}, {hx - r, hy - r}, {-hx + r, hy - r}, {-hx + r, -hy + r}};
      for (int c = 0; c < 4; ++c) {
        const float start = kTwoPi / 4 * static_cast<float>(c - 1);  // -90, 0, 90, 180 degrees
        for (int i = 0; i <= m; ++i) {
          const float a = start + kTwoPi / 4 * static_cast<float>(i) / static_cast<float>(m);
          out.push_back(centres[c] + Vec2{r * std::cos(a), r * std::sin(a)});
        }
      }
      break;
    }
    case ShapeKind::Star: {
      const int k = std::max(shape.points, 2);
      const float inner = std::clamp(shape.innerRatio, 0.0f, 1.0f);
      // Tips and notches alternate, starting with a tip straight up: 5 points give 10 vertices, 36
      // degrees apart.
      for (int i = 0; i < 2 * k; ++i) {
        const float a = kTwoPi / 4 + kTwoPi * static_cast<float>(i) / static_cast<float>(2 * k);
        const float f = (i % 2 == 0) ? 1.0f : inner;
        out.push_back({hx * f * std::cos(a), hy * f * std::sin(a)});
      }
      break;
    }
    case ShapeKind::Polygon: {
      const int k = std::max(shape.points, 3);
      for (int i = 0; i < k; ++i) {
        const float a = kTwoPi / 4 + kTwoPi * static_cast<float>(i) / static_cast<float>(k);
        out.push_back({hx * std::cos(a), hy * std::sin(a)});
      }
      break;
    }
  }
}

void ShapeMesh::add(const ShapeDesc& shape, const Affine2& toPixels, Color color) {
  // Written as negated comparisons so that NaN sizes or alpha are rejected too.
  if (!(shape.size.x > 0 && shape.size.y > 0) || !(color.a > 0)) return;
  // Half the larger side after the transform: a 2 by 1 shape at 100 pixels per unit gives 100.
  const float pixelRadius = std::max(Vec2{toPixels.a, toPixels.c}.length() * shape.size.x,
                                     Vec2{toPixels.b, toPixels.d}.length() * shape.size.y) *
                            0.5f;
  if (!std::isfinite(pixelRadius) || pixelRadius <= 0) return;

  outline(shape, pixelRadius, local_);
  px_.clear();
  for (Vec2 p : local_) {
    const Vec2 q = toPixels.apply(p);
    if (!finite(q)) return;
    // Points within 0.0001 pixel of the previous one are dropped, since an edge without length has
    // no normal for offsets(). Rounded corners whose arcs meet produce such pairs.
    if (px_.empty() || (q - px_.back()).lengthSquared() > 1e-8f) px_.push_back(q);
  }
  while (px_.size() > 1 && (px_.front() - px_.back()).lengthSquared() <= 1e-8f) px_.pop_back();
  // Every early return up to here comes before the mesh is touched, so a rejected shape leaves no
  // partial triangles.
  if (px_.size() < 3 || std::fabs(signedArea(px_)) < 1e-6f) return;

  if (shape.kind != ShapeKind::Ring) {
    addFilled(px_, toPixels.apply({0, 0}), color);
    return;
  }
  const float ratio = std::clamp(shape.innerRatio, 0.0f, 1.0f);
  if (ratio >= 1) return;
  if (ratio <= 0) {
    addFilled(px_, toPixels.apply({0, 0}), color);
    return;
  }
  const Vec2 centre = toPixels.apply({0, 0});
  innerPx_.clear();
  // Built from the cleaned outer points, so both outlines have the same count and matching
  // indices, as addBand() needs.
  for (Vec2 p : px_) innerPx_.push_back(centre + (p - centre) * ratio);
  addBand(px_, innerPx_, color);
}

void ShapeMesh::offsets(const std::vector<Vec2>& pts, float sign, std::vector<Vec2>& inset,
                        std::vector<Vec2>& outset) {
  const std::size_t n = pts.size();
  inset.resize(n);
  outset.resize(n);
  const float half = kFringePixels * 0.5f;
  auto edgeNormal = [&](std::size_t i) {
    const Vec2 d = (pts[(i + 1) % n] - pts[i]).normalized();
    // For a counter-clockwise outline this points outwards: a bottom edge running along +x gets
    // (0, -1).
    return Vec2{d.y, -d.x} * sign;
  };
  // The closing edge, which ends at vertex 0.
  Vec2 prev = edgeNormal(n - 1);
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 cur = edgeNormal(i);
    // The miter direction: long enough that both edges move by `half`, capped at sharp tips.
    Vec2 dm = (prev + cur) * 0.5f;
    const float d2 = dm.lengthSquared();
    // At a square corner the averaged normal is (0.5, -0.5) and d2 is 0.5, so it doubles to (1,
    // -1) and each edge moves by exactly half. The cap keeps a sharp tip from moving more than 2
    // pixels.
    if (d2 > 1e-6f) dm *= std::min(1.0f / d2, 16.0f);
    inset[i] = pts[i] - dm * half;
    outset[i] = pts[i] + dm * half;
    prev = cur;
  }
}

void ShapeMesh::addFilled(const std::vector<Vec2>& pts, Vec2 centrePx, Color color) {
  const float sign = signedArea(pts) > 0 ? 1.0f : -1.0f;
  offsets(pts, sign, inset_, outset_);
  const Color clear = color.withAlpha(0);
  const int n = static_cast<int>(pts.size());
  const int centre = static_cast<int>(vertices_.size());
  const int first = centre + 1;
  // One centre vertex, then an inset and outset pair per point; a box makes 9 vertices and 36
  // indices.
  MeshVertex* v = grow(vertices_, 1 + 2 * static_cast<std::size_t>(n));
  *v++ = {centrePx, color};
  for (int i = 0; i < n; ++i) {
    *v++ = {inset_[i], color};
    *v++ = {outset_[i], clear};
  }
  int* t = grow(indices_, 9 * static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const int j = i + 1 < n ? i + 1 : 0;
    const int in0 = first + 2 * i, out0 = in0 + 1, in1 = first + 2 * j, out1 = in1 + 1;
    // The fan and the two fringe triangles wind in opposite directions, so both facings have to be
    // drawn.
    t = triangle(t, centre, in0, in1);
    t = triangle(t, in0, in1, out1);
    t = triangle(t, in0, out1, out0);
  }
}

void ShapeMesh::addBand(const std::vector<Vec2>& outer, const std::vector<Vec2>& inner, Color color) {
  const float sign = signedArea(outer) > 0 ? 1.0f : -1.0f;
  offsets(outer, sign, inset_, outset_);
  // For the inner edge "out" of the band is towards the hole: its inset is the hole side.
  offsets(inner, sign, inset2_, outset2_);
  const Color clear = color.withAlpha(0);
  const int n = static_cast<int>(outer.size());
  const int first = static_cast<int>(vertices_.size());
  MeshVertex* v = grow(vertices_, 4 * static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    *v++ = {outset_[i], clear};   // 0: outside the ring
    *v++ = {inset_[i], color};    // 1: outer edge, inside
    *v++ = {outset2_[i], color};  // 2: inner edge, inside
    *v++ = {inset2_[i], clear};   // 3: in the hole
  }
  int* t = grow(indices_, 18 * static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const int a = first + 4 * i, b = first + 4 * (i + 1 < n ? i + 1 : 0);
    // Three strips between the four vertices of neighbouring points: outer fringe, solid band,
    // inner fringe. That is 6 triangles, or 18 indices, per point.
    for (int k = 0; k < 3; ++k) {
      t = triangle(t, a + k, b + k, b + k + 1);
      t = triangle(t, a + k, b + k + 1, a + k + 1);
    }
  }
}

}  // namespace eng
