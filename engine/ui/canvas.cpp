#include "engine/ui/canvas.hpp"

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/ui_system.hpp"

namespace eng {

void Canvas::describe(TypeBuilder<Canvas>& t) { t.field("sortOrder", &Canvas::sortOrder); }
ENGINE_REGISTER_TYPE(Canvas);

float Canvas::scale() const {
  const int h = world().frameHeight();
  return h > 0 ? static_cast<float>(h) / kReferenceResolution.y : 1.0f;
}

RectLayout Canvas::layout() const {
  const float s = scale();
  RectLayout out;
  out.toPixels = Affine2::trs({}, 0, {s, s});
  out.min = {};
  out.max = {static_cast<float>(world().frameWidth()) / s, kReferenceResolution.y};
  return out;
}

void Canvas::onCreate() { world().system<UiSystem>(); }

}  // namespace eng
