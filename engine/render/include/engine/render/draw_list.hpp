#pragma once
// What a frame draws, in order, in window pixels (origin at the bottom left, y up). The world's
// sprites and particles and the UI canvases fill it (World::draw); the backend presents it, its
// renderer turning it into pixels (tessellating shapes with smooth edges, rasterising texts
// through a cache).

#include "engine/math/math.hpp"

#include <string>
#include <variant>
#include <vector>

namespace eng {

enum class ShapeKind { Circle, Box, RoundedBox, Star, Polygon, Ring };

// A vector shape centred on its local origin, `size` wide and high in local units.
struct ShapeDesc {
  ShapeKind kind = ShapeKind::Box;
  Vec2 size{1, 1};
  float cornerRadius = 0.1f;  // RoundedBox, in local units
  int points = 5;             // Star points, Polygon sides
  float innerRatio = 0.5f;    // Star inner radius and Ring inner radius, as a fraction of the outer
};

struct DrawShape {
  ShapeDesc shape;
  Affine2 toPixels;  // local shape units to window pixels
  Color color;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextRun {
  std::string text;  // UTF-8, no markup
  Color color;
};

struct DrawText {
  std::vector<TextRun> runs;
  float pixelSize = 32;  // font height in window pixels
  Vec2 boxMin, boxMax;   // the text's rectangle in window pixels
  HAlign hAlign = HAlign::Center;
  VAlign vAlign = VAlign::Middle;
  float opacity = 1;  // multiplies every run's alpha
  bool wrap = false;  // break lines at spaces to fit the box's width
  // The text changes every frame (a stopwatch): drawn from cached glyphs rather than rasterised
  // whole each time.
  bool changing = false;
};

using DrawItem = std::variant<DrawShape, DrawText>;

class DrawList {
 public:
  void clear() { items_.clear(); }
  void add(DrawShape s) { items_.emplace_back(std::move(s)); }
  void add(DrawText t) { items_.emplace_back(std::move(t)); }
  const std::vector<DrawItem>& items() const { return items_; }

 private:
  std::vector<DrawItem> items_;
};

}  // namespace eng
