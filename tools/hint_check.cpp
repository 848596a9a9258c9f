#include "hint_check.hpp"

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/platform/frame_loop.hpp"
#include "engine/platform/headless/headless_backend.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/rect.hpp"
#include "game/ambience/CompruebaDispositivo.hpp"
#include "game/hazards/Aabb.hpp"
#include "game/hazards/BolaDisparoController.hpp"
#include "game/hazards/EstrellaController.hpp"
#include "game/hazards/InterruptorAzulController.hpp"
#include "game/hazards/InterruptorController.hpp"
#include "game/hazards/InterruptorRojoController.hpp"
#include "game/hazards/InterruptorUnaVezController.hpp"
#include "game/hazards/Puerta1Controller.hpp"
#include "game/hud/TutorialDash.hpp"
#include "game/hud/TutorialInterruptores.hpp"
#include "game/hud/TutorialInterruptoresColor.hpp"
#include "game/hud/TutorialMoverse.hpp"
#include "game/player/PlayerController.hpp"

#include <cmath>
#include <cstdio>
#include <map>

namespace tools {

namespace {

using Forma = CompruebaDispositivo::Forma;

// Something a hint must leave in view: what it is ("the star /Estrellas/Star1") and the boxes it
// takes in the field (a moving hazard: one box per place it was seen).
struct Thing {
  std::string what;
  std::vector<Aabb> boxes;
};

struct Hint {
  std::string path;
  Aabb box;       // in the field
  bool onScreen;  // wholly inside the screen
};

std::string boxText(const Aabb& b) {
  char out[96];
  std::snprintf(out, sizeof out, "x %.2f..%.2f, y %.2f..%.2f", b.min.x, b.max.x, b.min.y, b.max.y);
  return out;
}

// Overlap with some area in common (boxes that only touch leave everything in view).
bool overlap(const Aabb& a, const Aabb& b) {
  return a.valid && b.valid && a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y &&
         b.min.y < a.max.y;
}

// The field box of the sprites of `o` and of everything below it.
Aabb drawnBox(const eng::Object& o) {
  Aabb box;
  for (const eng::Sprite* s : o.getBehaviours<eng::Sprite>()) {
    const eng::Vec2 h = s->shape.size * 0.5f;
    for (const eng::Vec2 corner :
         {eng::Vec2{-h.x, -h.y}, eng::Vec2{h.x, -h.y}, eng::Vec2{h.x, h.y}, eng::Vec2{-h.x, h.y}}) {
      const eng::Vec2 p = o.transformPoint(corner);
      box = merge(box, {p, p, true});
    }
  }
  for (const eng::Object* child : o.children()) box = merge(box, drawnBox(*child));
  return box;
}

template <class... T>
std::vector<const eng::Object*> objectsWith(const eng::World& world) {
  std::vector<const eng::Object*> out;
  (
      [&] {
        for (const T* c : world.findAllByType<T>()) out.push_back(&c->object());
      }(),
      ...);
  return out;
}

std::vector<const eng::Object*> hintObjects(const eng::World& world) {
  return objectsWith<TutorialMoverse, TutorialDash, TutorialInterruptores, TutorialInterruptoresColor>(world);
}

// The hints as the screen of this shape shows them, taken into the field through the camera.
std::vector<Hint> hintsAt(const eng::World& world, const Forma& forma) {
  std::vector<Hint> hints;
  const eng::Camera* camera = world.findByType<eng::Camera>();
  for (const eng::Object* o : hintObjects(world)) {
    const eng::Rect* rect = o->getBehaviour<eng::Rect>();
    if (!rect || !camera) continue;
    const eng::ScreenRect r = rect->screenRect();
    Aabb box;
    for (const eng::Vec2 corner : {r.min, r.max, eng::Vec2{r.min.x, r.max.y}, eng::Vec2{r.max.x, r.min.y}}) {
      const eng::Vec2 p = camera->screenToWorld(corner, forma.width, forma.height);
      box = merge(box, {p, p, true});
    }
    const bool onScreen = r.min.x >= 0 && r.min.y >= 0 && r.max.x <= static_cast<float>(forma.width) &&
                          r.max.y <= static_cast<float>(forma.height);
    hints.push_back({o->path(), box, onScreen});
  }
  return hints;
}

bool deadly(const eng::Object& o) { return o.tag() == "Platform" || o.tag() == "Limites"; }

// Plays the scene on its own for kSimulatedSeconds, turning every door open a third of the way in
// and back at two thirds, and keeps the field boxes of every hazard wherever it was seen.
void sampleHazards(eng::Backend& backend, eng::World& world, std::map<std::string, Thing>& hazards) {
  std::map<std::string, Aabb> last;
  const int frames = static_cast<int>(std::lround(kSimulatedSeconds / eng::HeadlessBackend::kFrameSeconds));
  for (int f = 0; f < frames; ++f) {
    if (f == frames / 3 || f == 2 * frames / 3)
      for (Puerta1Controller* door : world.findAllByType<Puerta1Controller>()) door->Girar();
    eng::runFrame(backend, world);
    for (const eng::Collider* c : world.findAllByType<eng::Collider>()) {
      const eng::Object& o = c->object();
      // A shot is where it happens to fly; its shooter is what stays.
      if (!deadly(o) || !o.activeInHierarchy() || o.getBehaviour<BolaDisparoController>()) continue;
      const Aabb box = boxOf(*c);
      const std::string path = o.path();
      auto seen = last.find(path);
      if (seen != last.end() && seen->second.min == box.min && seen->second.max == box.max) continue;
      last[path] = box;
      Thing& t = hazards[path];
      t.what = "the hazard " + path;
      t.boxes.push_back(box);
    }
  }
}

// While it lives, the scenes' own chatter (the info lines of a level opening and playing) is
// dropped; warnings and errors still go where they went.
class QuietInfo {
 public:
  QuietInfo() {
    previous_ = eng::Log::setSink([this](eng::LogLevel level, std::string_view line) {
      if (level == eng::LogLevel::Info) return;
      if (previous_)
        previous_(level, line);
      else
        std::fprintf(stderr, "%s%.*s\n",
                     level == eng::LogLevel::Warning ? "warning: " : "error: ", static_cast<int>(line.size()),
                     line.data());
    });
  }
  ~QuietInfo() { eng::Log::setSink(previous_); }
  QuietInfo(const QuietInfo&) = delete;
  QuietInfo& operator=(const QuietInfo&) = delete;

 private:
  eng::Log::Sink previous_;
};

}  // namespace

std::vector<std::string> hintProblems(const std::string& contentDir, const std::string& dataDir,
                                      const std::string& scene) {
  const QuietInfo quiet;
  std::vector<std::string> problems;
  std::vector<Thing> still;              // stars, switches, the wisp's start
  std::map<std::string, Thing> hazards;  // by path
  bool first = true;
  for (const Forma& forma : CompruebaDispositivo::kFormas) {
    eng::HeadlessBackend backend(forma.width, forma.height);
    eng::World world(backend, {.contentDir = contentDir, .dataDir = dataDir});
    if (!world.loadSceneNow(scene)) return problems;
    if (hintObjects(world).empty()) return problems;
    // The hints place themselves and take their texts before their first frame.
    eng::runFrame(backend, world);
    const std::vector<Hint> hints = hintsAt(world, forma);
    if (first) {
      first = false;
      for (const eng::Object* o : objectsWith<EstrellaController>(world))
        still.push_back({"the star " + o->path(), {drawnBox(*o)}});
      for (const eng::Object* o : objectsWith<InterruptorController, InterruptorAzulController,
                                              InterruptorRojoController, InterruptorUnaVezController>(world))
        still.push_back({"the switch " + o->path(), {drawnBox(*o)}});
      for (const eng::Object* o : objectsWith<PlayerController>(world))
        still.push_back({"the wisp's start " + o->path(), {drawnBox(*o)}});
      sampleHazards(backend, world, hazards);
    }
    for (const Hint& h : hints) {
      const std::string at = std::string(" at ") + forma.nombre;
      const std::string hint = "hint " + h.path + " (" + boxText(h.box) + ")";
      if (!h.onScreen) problems.push_back(hint + " is not wholly on the screen" + at);
      auto check = [&](const Thing& t) {
        for (const Aabb& b : t.boxes) {
          if (!overlap(h.box, b)) continue;
          problems.push_back(hint + " covers " + t.what + " (" + boxText(b) + ")" + at);
          return;
        }
      };
      for (const Thing& t : still) check(t);
      for (const auto& [path, t] : hazards) check(t);
    }
  }
  return problems;
}

}  // namespace tools
