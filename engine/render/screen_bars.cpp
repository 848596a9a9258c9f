/*
 * Covers what lies between the game's area and the frame's edges with up to four opaque boxes,
 * coloured after the first active camera.
 */
#include "engine/render/screen_bars.hpp"

#include "engine/core/screen_area.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/draw_list.hpp"

namespace eng {

void ScreenBars::draw(DrawList& list, int w, int h) {
  const ScreenArea a = ScreenArea::fit(w, h);
  if (w <= 0 || h <= 0 || a == ScreenArea{0, 0, w, h}) return;
  Color colour = barColour(Color::rgba8(18, 22, 46));
  for (const Camera* c : world().findAllByType<Camera>())
    if (c->isActiveAndEnabled()) {
      colour = barColour(c->background);
      break;
    }
  // Each bar reaches a pixel past the frame, so that smoothed edges never show there.
  auto bar = [&](float x0, float y0, float x1, float y1) {
    // A bar with no width or height is dropped; one from x -2 to 60 becomes a box 62 wide centred
    // at 29.
    if (x1 <= x0 || y1 <= y0) return;
    list.add(DrawShape{{.kind = ShapeKind::Box, .size = {x1 - x0, y1 - y0}},
                       Affine2::trs({(x0 + x1) / 2, (y0 + y1) / 2}, 0, {1, 1}),
                       colour});
  };
  const float ax = static_cast<float>(a.x), ay = static_cast<float>(a.y);
  const float ax1 = ax + static_cast<float>(a.width), ay1 = ay + static_cast<float>(a.height);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  // The side bars take the full height, corners included, so the other two need to span only the
  // area's width.
  bar(-2, -2, ax, fh + 2);       // left
  bar(ax1, -2, fw + 2, fh + 2);  // right
  bar(ax, -2, ax1, ay);          // below
  bar(ax, ay1, ax1, fh + 2);     // above
}

}  // namespace eng
