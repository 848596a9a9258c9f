/*
 * Turns the world's active sprites and particle effects into one sorted run of draw commands.
 * lateFrame advances the particles; draw goes through collect, which picks a camera, paints the
 * background, gathers entries, sorts them and appends their shapes. Layer names become sort keys
 * through layerIndex, which shares the lazily loaded layer list with checkLayer.
 */
#include "engine/render/render_system.hpp"

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/screen_area.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/render/sprite.hpp"

#include <algorithm>

namespace eng {

const SortingLayers* RenderSystem::layers() {
  if (!loaded_) {
    // Set before loading, so a broken file is read and logged once and later calls return null
    // without another try.
    loaded_ = true;
    layers_ = SortingLayers::load(world().contentDir() + "/" + SortingLayers::kFileName, layersError_);
    if (!layers_) logError(layersError_);
  }
  return layers_ ? &*layers_ : nullptr;
}

std::string RenderSystem::checkLayer(const std::string& name) {
  const SortingLayers* l = layers();
  if (!l) return "cannot check the sorting layer: " + layersError_;
  if (l->indexOf(name) >= 0) return {};
  return "no sorting layer \"" + name + "\" (the layers are " + l->list() + ")";
}

int RenderSystem::layerIndex(const std::string& name) {
  const SortingLayers* l = layers();
  const int i = l ? l->indexOf(name) : -1;
  if (i >= 0) return i;
  // Without a list the load error is already logged, so the name is not reported; otherwise the
  // set lets each unknown name through once.
  if (l && reported_.insert(name).second)
    logError("sorting layer \"", name, "\" does not exist; drawn on the first layer (the layers are ",
             l->list(), ")");
  return 0;
}

void RenderSystem::lateFrame() {
  const float dt = world().time().deltaTime();
  for (ParticleEffect* p : world().findAllByType<ParticleEffect>())
    if (p->isActiveAndEnabled()) p->simulate(dt);
}

void RenderSystem::draw(DrawList& list, int width, int height) { collect(list, width, height); }

void RenderSystem::collect(DrawList& list, int screenWidth, int screenHeight) {
  Camera* camera = nullptr;
  for (Camera* c : world().findAllByType<Camera>())
    if (c->isActiveAndEnabled()) {
      camera = c;
      break;
    }
  const ScreenArea area = ScreenArea::fit(screenWidth, screenHeight);
  if (!camera || area.empty()) return;

  const float w = static_cast<float>(area.width), h = static_cast<float>(area.height);
  const Affine2 toArea = Affine2::trs(area.origin(), 0, {1, 1});
  // Two pixels larger than the area on each side, so the box's fading edge falls outside it.
  list.add(DrawShape{{.kind = ShapeKind::Box, .size = {w + 4, h + 4}},
                     toArea * Affine2::trs({w / 2, h / 2}, 0, {1, 1}),
                     camera->background});

  entries_.clear();
  for (Sprite* s : world().findAllByType<Sprite>())
    if (s->isActiveAndEnabled() && s->color.a > 0)
      entries_.push_back({layerIndex(s->sortingLayer), s->order, s, false});
  for (ParticleEffect* p : world().findAllByType<ParticleEffect>())
    if (p->isActiveAndEnabled() && p->isPlaying())
      entries_.push_back({layerIndex(p->sortingLayer), p->order, p, true});
  // Layer outweighs order: layer 1, order 9 is drawn before layer 2, order 0. The stable sort
  // keeps ties as gathered, so a sprite ends up behind an effect with the same keys.
  std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
  });

  const Affine2 view = toArea * camera->worldToPixels(area.width, area.height);
  for (const Entry& e : entries_) {
    // `item` has lost its type, so the flag must match what was stored in it.
    if (e.particles) {
      static_cast<const ParticleEffect*>(e.item)->appendShapes(view, list);
    } else {
      const auto* s = static_cast<const Sprite*>(e.item);
      list.add(DrawShape{s->shape, view * s->object().worldMatrix(), s->color});
    }
  }
}

}  // namespace eng
