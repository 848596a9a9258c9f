#pragma once
// The rectangle of a UI element, laid out inside its parent's rectangle (or the canvas). Units are
// the canvas's reference pixels. The object's local scale scales the rectangle about its pivot and
// the object's local z rotation turns it; the object's local position is not used.
//
// Along each axis the anchors pick a span of the parent's rectangle (0 = its left or bottom edge,
// 1 = its right or top edge). Where the two anchors meet, `size` is the rectangle's size; where they
// differ, `size` is added to the span (0 fills it, -40 leaves 20 on each side). The pivot (0..1 of
// the rectangle) sits at the anchors' point of the same fraction, moved by `anchoredPosition`.

#include "engine/core/component.hpp"
#include "engine/core/fwd.hpp"
#include "engine/math/math.hpp"

namespace eng {

// An axis-aligned rectangle in window pixels.
struct ScreenRect {
  Vec2 min, max;
  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
};

// Where a rectangle lies: its corners in its own units (around the pivot) and the transform from
// those units to window pixels (origin at the bottom left, y up).
struct RectLayout {
  Affine2 toPixels;
  Vec2 min, max;

  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  // Scaled to nothing along some axis: covers no pixel.
  bool degenerate() const;
  // Whether a window position falls inside; never for a rectangle scaled to nothing.
  bool contains(Vec2 pixel) const;
  // Height of one local unit in window pixels (the scale a text's size goes through).
  float pixelsPerUnit() const;
  // The window-pixel bounds of the (possibly turned) rectangle.
  ScreenRect bounds() const;
};

class Rect final : public Component {
 public:
  static void describe(TypeBuilder<Rect>& t);

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 size{100, 100};

  // This rectangle placed inside `parent` (the parent element's or the canvas's layout).
  RectLayout layoutIn(const RectLayout& parent) const;
  // The layout through the chain of parents up to the canvas; objects without a Rect on the way
  // pass their parent's rectangle through. False when no canvas is above this object.
  bool layout(RectLayout& out) const;
  // The bounds of the rectangle in window pixels (turned rectangles give their bounding box);
  // empty at the origin when the rectangle is not under a canvas.
  ScreenRect screenRect() const;
};

}  // namespace eng
