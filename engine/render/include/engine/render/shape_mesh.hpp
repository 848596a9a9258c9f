#pragma once
// Triangles for the draw list's vector shapes, in window pixels. Every outline gets a fringe one
// pixel wide that fades to alpha 0, so edges look smooth at any scale without multisampling; the
// world's sprites and the UI's images go through the same tessellation.

#include "engine/math/math.hpp"
#include "engine/render/draw_list.hpp"

#include <cstdint>
#include <vector>

namespace eng {

struct MeshVertex {
  Vec2 position;  // window pixels, origin at the bottom left
  Color color;
};

class ShapeMesh {
 public:
  // Width of the fading fringe along every edge, in pixels.
  static constexpr float kFringePixels = 1.0f;

  void clear() {
    vertices_.clear();
    indices_.clear();
  }
  // Appends the triangles of one shape. Shapes with no area (zero size, a ring with inner ratio 1)
  // add nothing.
  void add(const ShapeDesc& shape, const Affine2& toPixels, Color color);
  void add(const DrawShape& s) { add(s.shape, s.toPixels, s.color); }

  const std::vector<MeshVertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }

  // The outline of a shape in its local units, counter-clockwise, for a shape that covers about
  // `pixelRadius` pixels (curves get more segments when drawn larger). For a ring this is the
  // outer edge.
  static void outline(const ShapeDesc& shape, float pixelRadius, std::vector<Vec2>& out);

 private:
  // A filled polygon (star-shaped around `centre`), with its fringe.
  void addFilled(const std::vector<Vec2>& outlinePx, Vec2 centrePx, Color color);
  // The band between two outlines of the same vertex count (a ring), with fringes on both edges.
  void addBand(const std::vector<Vec2>& outerPx, const std::vector<Vec2>& innerPx, Color color);
  // Inner and outer offsets of every outline vertex: `inset` moves each vertex into the shape by
  // half the fringe, `outset` out of it by half the fringe. `sign` is +1 when the outline runs
  // counter-clockwise, -1 when clockwise (a mirrored transform).
  void offsets(const std::vector<Vec2>& pts, float sign, std::vector<Vec2>& inset, std::vector<Vec2>& outset);
  // Lengthens `v` by `count` elements (growing its storage as push_back would) and returns the
  // first new one: a shape's vertices and indices are written in one go, not pushed one by one.
  template <class T>
  static T* grow(std::vector<T>& v, std::size_t count) {
    const std::size_t at = v.size();
    v.resize(at + count);
    return v.data() + at;
  }
  static int* triangle(int* out, int a, int b, int c) {
    out[0] = a;
    out[1] = b;
    out[2] = c;
    return out + 3;
  }

  std::vector<MeshVertex> vertices_;
  std::vector<int> indices_;
  // Scratch space reused across shapes.
  std::vector<Vec2> local_, px_, innerPx_, inset_, outset_, inset2_, outset2_;
};

}  // namespace eng
