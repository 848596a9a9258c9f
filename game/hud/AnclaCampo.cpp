/*
 * Converts a field point and the camera's view size into canvas pixels, then writes the result to
 * the element's Rect and local scale. onStart and onFrame both go through Colocar, which gathers
 * the live camera values and leaves the arithmetic to ColocacionPara. Nothing is cached, so a
 * camera that moves or zooms is followed on the next frame.
 */
#include "game/hud/AnclaCampo.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect.hpp"

#include <string>

void AnclaCampo::describe(eng::TypeBuilder<AnclaCampo>& t) {
  t.field("centro", &AnclaCampo::centro)
      .field("pixelesPorUnidad", &AnclaCampo::pixelesPorUnidad)
      .check([](const AnclaCampo& c) {
        return c.pixelesPorUnidad > 0 ? std::string() : std::string("pixelesPorUnidad must be above 0");
      })
      .contract([](const AnclaCampo& c, eng::ContractReport& report) {
        const eng::Object& o = c.object();
        const auto* rect = o.getBehaviour<eng::Rect>();
        if (!rect) {
          report.fail(o, "AnclaCampo needs a Rect");
          return;
        }
        const eng::Vec2 middle{0.5f, 0.5f};
        // With both anchors at the middle, anchoredPosition counts from the canvas centre, which
        // is where ColocacionPara places the camera's own position.
        if (rect->anchorMin != middle || rect->anchorMax != middle)
          report.fail(o, "AnclaCampo needs its Rect's anchors both at the middle, [0.5, 0.5]");
        if (!o.parent() || !o.parent()->getBehaviour<eng::Canvas>())
          report.fail(o, "AnclaCampo needs its object directly below the one holding the Canvas");
      });
}
ENGINE_REGISTER_TYPE(AnclaCampo);

// viewSize must be above 0. If the reference height were 1000, a viewSize of 5 would give 100
// pixels per unit, so an element authored at 100 gets scale 1; a viewSize of 10 halves both to 50
// and 0.5.
AnclaCampo::Colocacion AnclaCampo::ColocacionPara(eng::Vec2 camara, float viewSize) const {
  // The canvas's reference height spans the camera's whole visible height.
  const float pixeles = eng::Canvas::kReferenceResolution.y / (2 * viewSize);
  return {(centro - camara) * pixeles, pixeles / pixelesPorUnidad};
}

void AnclaCampo::onStart() { Colocar(); }

void AnclaCampo::onFrame() { Colocar(); }

void AnclaCampo::Colocar() {
  auto* rect = object().getBehaviour<eng::Rect>();
  const auto* camara = world().findByType<eng::Camera>();
  // Written as a negated comparison so that a NaN view size is refused along with zero and
  // negative ones, before the division by it.
  if (!rect || !camara || !(camara->viewSize > 0)) return;
  const Colocacion c = ColocacionPara(camara->object().position().xy(), camara->viewSize);
  rect->anchoredPosition = c.anchoredPosition;
  const eng::Vec3 escala = object().localScale();
  // The scale is set only when x or y differs, and the object's own z scale is kept.
  if (escala.x != c.escala || escala.y != c.escala) object().setLocalScale({c.escala, c.escala, escala.z});
}
