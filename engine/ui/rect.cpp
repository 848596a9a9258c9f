/*
 * Turns anchors, pivot and size, with the object's rotation and scale, into a rectangle and its
 * transform to window pixels. Rect::layout climbs through childSpace until a Canvas gives the
 * outermost rectangle, and layoutIn then places each Rect inside its parent's as the calls return.
 * No layout is kept here, so code that already holds the parent's calls layoutIn and saves the
 * climb.
 */
#include "engine/ui/rect.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/ui/canvas.hpp"

#include <cmath>
#include <string>

namespace eng {

namespace {

constexpr float kDegenerate = 1e-12f;

// The rectangle that the children of `o` lay out in: the canvas's, its own Rect's, or (for an
// object without either) its parent's.
bool childSpace(const Object& o, RectLayout& out) {
  // The canvas is asked before the Rect, as in Rect::layout, so an object with both has the
  // canvas's rectangle.
  if (const auto* canvas = o.getBehaviour<Canvas>()) {
    out = canvas->layout();
    return true;
  }
  if (const auto* rect = o.getBehaviour<Rect>()) return rect->layout(out);
  return o.parent() && childSpace(*o.parent(), out);
}

std::string fractions(Vec2 v) {
  return v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1 ? std::string()
                                                      : "expected fractions of the parent, 0 to 1";
}

}  // namespace

bool RectLayout::degenerate() const {
  return std::fabs(toPixels.a * toPixels.d - toPixels.b * toPixels.c) < kDegenerate;
}

bool RectLayout::contains(Vec2 pixel) const {
  // Must come before the inverse, which needs a determinant other than zero.
  if (degenerate()) return false;
  const Vec2 p = toPixels.inverse().apply(pixel);
  return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

float RectLayout::pixelsPerUnit() const {
  // The length of the transformed up vector, not d alone, so turning leaves it unchanged: a
  // quarter turn at scale 2 makes d 0 and b 2 in magnitude, and the result is still 2.
  return std::sqrt(toPixels.b * toPixels.b + toPixels.d * toPixels.d);
}

void Rect::describe(TypeBuilder<Rect>& t) {
  t.field("anchorMin", &Rect::anchorMin)
      .check([](const Rect& r) { return fractions(r.anchorMin); })
      .field("anchorMax", &Rect::anchorMax)
      .check([](const Rect& r) { return fractions(r.anchorMax); })
      .field("pivot", &Rect::pivot)
      .field("anchoredPosition", &Rect::anchoredPosition)
      .field("size", &Rect::size)
      .contract([](const Rect& r, ContractReport& report) {
        if (r.anchorMin.x > r.anchorMax.x || r.anchorMin.y > r.anchorMax.y)
          report.fail(r.object(), "component Rect: anchorMin must not be right of or above anchorMax");
      });
}
ENGINE_REGISTER_TYPE(Rect);

RectLayout Rect::layoutIn(const RectLayout& parent) const {
  const Vec2 span = parent.size();
  const Vec2 aMin{parent.min.x + anchorMin.x * span.x, parent.min.y + anchorMin.y * span.y};
  const Vec2 aMax{parent.min.x + anchorMax.x * span.x, parent.min.y + anchorMax.y * span.y};
  // A parent from -100 to 100 with anchors 0 and 1 and a size of -40 gives an extent of 160; with
  // a pivot of 0.5 the rectangle runs from -80 to 80 around 0.
  const Vec2 extent = aMax - aMin + size;
  const Vec2 pivotAt{aMin.x + pivot.x * (aMax.x - aMin.x) + anchoredPosition.x,
                     aMin.y + pivot.y * (aMax.y - aMin.y) + anchoredPosition.y};
  const Vec3 scale = object().localScale();
  RectLayout out;
  out.toPixels = parent.toPixels * Affine2::trs(pivotAt, object().localRotation(), {scale.x, scale.y});
  // The local origin is the pivot, so rotation and scale act about it: a pivot of 0.25 and an
  // extent of 200 give -50 to 150.
  out.min = {-pivot.x * extent.x, -pivot.y * extent.y};
  out.max = {(1 - pivot.x) * extent.x, (1 - pivot.y) * extent.y};
  return out;
}

bool Rect::layout(RectLayout& out) const {
  const Object& o = object();
  if (const auto* canvas = o.getBehaviour<Canvas>()) {
    out = canvas->layout();
    return true;
  }
  RectLayout parent;
  // On failure `out` is left untouched.
  if (!o.parent() || !childSpace(*o.parent(), parent)) return false;
  out = layoutIn(parent);
  return true;
}

ScreenRect Rect::screenRect() const {
  RectLayout l;
  return layout(l) ? l.bounds() : ScreenRect{};
}

ScreenRect RectLayout::bounds() const {
  // Turning can make any corner the outermost, so all four count: a square from -1 to 1 turned by
  // 45 degrees is bounded by about -1.41 and 1.41.
  const Vec2 corners[] = {toPixels.apply(min), toPixels.apply({max.x, min.y}), toPixels.apply(max),
                          toPixels.apply({min.x, max.y})};
  ScreenRect r{corners[0], corners[0]};
  for (const Vec2& c : corners) {
    r.min = {std::min(r.min.x, c.x), std::min(r.min.y, c.y)};
    r.max = {std::max(r.max.x, c.x), std::max(r.max.y, c.y)};
  }
  return r;
}

}  // namespace eng
