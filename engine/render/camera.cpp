/*
 * Maps between world units and window pixels for an orthographic view centred on the camera's
 * object. screenToWorld inverts the matrix of worldToPixels, so drawing and pointer picking agree
 * as long as both get the same screen size.
 */
#include "engine/render/camera.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/screen_bars.hpp"

namespace eng {

void Camera::describe(TypeBuilder<Camera>& t) {
  t.field("viewSize", &Camera::viewSize)
      .check([](const Camera& c) { return c.viewSize > 0 ? "" : std::string("expected a positive size"); })
      .field("background", &Camera::background);
}
ENGINE_REGISTER_TYPE(Camera);

Affine2 Camera::worldToPixels(int screenWidth, int screenHeight) const {
  // Keeps the division below finite even for a zero or negative size.
  const float size = viewSize > 1e-6f ? viewSize : 1e-6f;
  // With viewSize 5 on a screen 960 pixels high, one unit covers 960 / 10 = 96 pixels.
  const float pixelsPerUnit = static_cast<float>(screenHeight) / (2 * size);
  const Vec2 centre = object().position().xy();
  // The rightmost transform applies first: the centre moves to the origin, then the view turns
  // against the camera's rotation.
  const Affine2 view = Affine2::trs({}, -object().rotation(), {1, 1}) * Affine2::trs(-centre, 0, {1, 1});
  return Affine2::trs({screenWidth * 0.5f, screenHeight * 0.5f}, 0, {pixelsPerUnit, pixelsPerUnit}) * view;
}

Vec2 Camera::screenToWorld(Vec2 pixels, int screenWidth, int screenHeight) const {
  return worldToPixels(screenWidth, screenHeight).inverse().apply(pixels);
}

void Camera::onEnable() {
  world().system<RenderSystem>();
  world().system<ScreenBars>();
}

}  // namespace eng
