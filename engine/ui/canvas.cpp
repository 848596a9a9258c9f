/*
 * Maps reference pixels to window pixels for a UI root, from the height of the game's area.
 */
#include "engine/ui/canvas.hpp"

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/render/screen_bars.hpp"
#include "engine/ui/ui_system.hpp"

namespace eng {

void Canvas::describe(TypeBuilder<Canvas>& t) { t.field("sortOrder", &Canvas::sortOrder); }
ENGINE_REGISTER_TYPE(Canvas);

float Canvas::scale() const {
  const int h = world().screenArea().height;
  // The 1 for an area without height also keeps layout from dividing by zero.
  return h > 0 ? static_cast<float>(h) / kReferenceResolution.y : 1.0f;
}

RectLayout Canvas::layout() const {
  const float s = scale();
  RectLayout out;
  const ScreenArea area = world().screenArea();
  out.toPixels = Affine2::trs(area.origin(), 0, {s, s});
  out.min = {};
  // An area of 540 by 960 has scale 0.5, giving 1080 by 1920.
  out.max = {static_cast<float>(area.width) / s, kReferenceResolution.y};
  return out;
}

void Canvas::onCreate() {
  world().system<UiSystem>();
  world().system<ScreenBars>();
}

}  // namespace eng
