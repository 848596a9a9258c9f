/*
 * Turns the size of the drawing area into a camera view size: height / width becomes two-decimal
 * text, the text picks a row of the table, and that row's size goes to the camera found at
 * creation. onCreate and onFrame both work through AsignarTamanoCamara, which records the area it
 * measured so that frames with an unchanged area skip the work. ViewSizePara reads the same table
 * without touching a camera, and CampoFueraDeVista relies on it to test a field's sprite boxes
 * against the view at each shape in kFormas.
 */
#include "game/ambience/CompruebaDispositivo.hpp"

#include "engine/core/log.hpp"
#include "engine/core/number_chars.hpp"
#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"

#include <algorithm>
#include <cstdio>

void CompruebaDispositivo::describe(eng::TypeBuilder<CompruebaDispositivo>& t) {
  t.field("sizeCamara", &CompruebaDispositivo::sizeCamara)
      .check([](const CompruebaDispositivo& c) {
        // The smallest row takes 1.5 off; the camera needs a positive size.
        return c.sizeCamara > 1.5f ? std::string() : std::string("expected a size above 1.5");
      })
      .contract([](const CompruebaDispositivo& c, eng::ContractReport& report) {
        if (!c.object().getBehaviour<eng::Camera>())
          report.fail(c.object(), "CompruebaDispositivo needs a Camera on its object");
      });
}
ENGINE_REGISTER_TYPE(CompruebaDispositivo);

std::string CompruebaDispositivo::FormatoRatio(int width, int height) {
  // Both callers turn away a zero width first. The casts keep the fraction: 1920 / 1080 gives
  // 1.777..., written "1.78", where integer division would give 1.
  const float ratio = static_cast<float>(height) / static_cast<float>(width);
  char text[32];
  // Whatever the locale: always a point, and the float's exact value rounded to nearest.
  const auto result = eng::toCharsFixed(text, text + sizeof text, ratio, 2);
  if (result.ec != std::errc()) return "?";
  return std::string(text, result.ptr);
}

CompruebaDispositivo::Clase CompruebaDispositivo::ClasePantalla(const std::string& ratio, float sizeCamara) {
  // With sizeCamara 8, a 1080 x 1920 screen gets 7 and a 1536 x 2048 one ("1.33") gets 6.5.
  if (ratio == "1.78") return {"IPHONE", sizeCamara - 1};
  if (ratio == "1.33") return {"IPAD", sizeCamara - 1.5f};
  // This row differs from the last one in its label alone; the size is the same. 1080 x 2160 lands
  // here as "2.00", while 1080 x 2520 is "2.33" and falls through.
  if (ratio == "2.17" || ratio == "2.16" || ratio == "2.00") return {"IPHONE X", sizeCamara};
  return {"OTRO", sizeCamara};
}

float CompruebaDispositivo::ViewSizePara(int width, int height, float sizeCamara) {
  if (width <= 0 || height <= 0) return sizeCamara;
  return ClasePantalla(FormatoRatio(width, height), sizeCamara).viewSize;
}

void CompruebaDispositivo::onCreate() {
  cam = object().getBehaviour<eng::Camera>();
  AsignarTamanoCamara();
}

void CompruebaDispositivo::onFrame() {
  const eng::ScreenArea area = world().screenArea();
  if (area.width != anchoVisto || area.height != altoVisto) AsignarTamanoCamara();
}

void CompruebaDispositivo::AsignarTamanoCamara() {
  const eng::ScreenArea area = world().screenArea();
  // Recorded before the early return below, so an area without a size is not measured and logged
  // again each frame; the next change of size brings the pick.
  anchoVisto = area.width;
  altoVisto = area.height;
  eng::logInfo("WIDTH: ", anchoVisto, " / HEIGH: ", altoVisto);
  // No screen yet (a window still opening): nothing to measure.
  if (anchoVisto <= 0 || altoVisto <= 0) return;
  const std::string ratio = FormatoRatio(anchoVisto, altoVisto);
  const Clase clase = ClasePantalla(ratio, sizeCamara);
  eng::logInfo(ratio);
  eng::logInfo(clase.etiqueta);
  if (eng::Camera* c = cam.get()) c->viewSize = clase.viewSize;
}

namespace {

struct ScreenBox {
  float minX, minY, maxX, maxY;
};

std::string boxText(const ScreenBox& c) {
  char out[96];
  std::snprintf(out, sizeof out, "x %.2f..%.2f, y %.2f..%.2f", c.minX, c.maxX, c.minY, c.maxY);
  return out;
}

// Adds one world-space box per sprite, for the object and then, by recursion, for everything below
// it.
void spriteBoxes(const eng::Object& o, std::vector<std::pair<const eng::Object*, ScreenBox>>& out) {
  for (const eng::Sprite* s : o.getBehaviours<eng::Sprite>()) {
    const eng::Vec2 h = s->shape.size * 0.5f;
    // Starts inside out, so the first corner replaces all four limits.
    ScreenBox c{1e30f, 1e30f, -1e30f, -1e30f};
    // All four corners are transformed because a rotated sprite's extremes can come from any of
    // them.
    for (const eng::Vec2 corner :
         {eng::Vec2{-h.x, -h.y}, eng::Vec2{h.x, -h.y}, eng::Vec2{h.x, h.y}, eng::Vec2{-h.x, h.y}}) {
      const eng::Vec2 p = o.transformPoint(corner);
      c = {std::min(c.minX, p.x), std::min(c.minY, p.y), std::max(c.maxX, p.x), std::max(c.maxY, p.y)};
    }
    out.emplace_back(&o, c);
  }
  for (const eng::Object* child : o.children()) spriteBoxes(*child, out);
}

}  // namespace

std::vector<std::string> CompruebaDispositivo::CampoFueraDeVista(const eng::Object& campo) const {
  std::vector<std::pair<const eng::Object*, ScreenBox>> cajas;
  spriteBoxes(campo, cajas);
  std::vector<std::string> fuera;
  const eng::Vec2 centro = object().position().xy();
  for (const Forma& f : kFormas) {
    const float alto = ViewSizePara(f.width, f.height, sizeCamara);
    // The view size is half the view's height, so this is half its width: at 9:16 with sizeCamara
    // 8, 7 * 1080 / 1920 = 3.94.
    const float ancho = alto * static_cast<float>(f.width) / static_cast<float>(f.height);
    const ScreenBox vista{centro.x - ancho, centro.y - alto, centro.x + ancho, centro.y + alto};
    // A box that just touches the view's edge counts as inside. The same sprite can be listed once
    // for each shape it fails.
    for (const auto& [o, c] : cajas)
      if (c.minX < vista.minX || c.maxX > vista.maxX || c.minY < vista.minY || c.maxY > vista.maxY)
        fuera.push_back(o->path() + " (" + boxText(c) + ") is not inside the view at " + f.nombre + " (" +
                        boxText(vista) + ")");
  }
  return fuera;
}
