#include "engine/ui/ui_system.hpp"

#include "engine/core/world.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/pointer_events.hpp"
#include "engine/ui/text.hpp"

#include <algorithm>

namespace eng {

namespace {

template <class T>
const T* liveOn(const Object& o) {
  const T* c = o.getBehaviour<T>();
  return c && c->isActiveAndEnabled() ? c : nullptr;
}

PointerEvents* liveEvents(const Object& o) {
  PointerEvents* e = o.getBehaviour<PointerEvents>();
  return e && e->isActiveAndEnabled() ? e : nullptr;
}

}  // namespace

UiSystem::UiSystem(World& world) : System(world) {
  // The draw list must exist before the frame's systems are walked.
  world.system<FrameDraw>();
}

void UiSystem::collectUnder(Object& o, const RectLayout& parent, std::vector<Element>& out) const {
  for (Object* child : o.children()) {
    if (!child->activeSelf()) continue;
    const Canvas* inner = child->getBehaviour<Canvas>();
    if (inner && !inner->enabled()) continue;
    RectLayout space = inner ? inner->layout() : parent;
    if (const Rect* rect = child->getBehaviour<Rect>()) {
      if (!inner) space = rect->layoutIn(parent);
      const Image* image = liveOn<Image>(*child);
      const Text* text = liveOn<Text>(*child);
      const bool target = (image && image->raycastTarget) || (text && text->raycastTarget);
      out.push_back({child, space, image, text, target});
    }
    collectUnder(*child, space, out);
  }
}

void UiSystem::collect(std::vector<Element>& out) const {
  out.clear();
  std::vector<Canvas*> canvases;
  for (Canvas* c : world().findAllByType<Canvas>()) {
    if (!c->isActiveAndEnabled()) continue;
    const Object* above = c->object().parent();
    if (above && above->getBehaviourInParent<Canvas>()) continue;  // drawn as part of the outer one
    canvases.push_back(c);
  }
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  for (Canvas* c : canvases) {
    Object& root = c->object();
    const RectLayout screen = c->layout();
    if (root.getBehaviour<Rect>()) {
      const Image* image = liveOn<Image>(root);
      const Text* text = liveOn<Text>(root);
      out.push_back(
          {&root, screen, image, text, (image && image->raycastTarget) || (text && text->raycastTarget)});
    }
    collectUnder(root, screen, out);
  }
}

std::vector<UiHit> UiSystem::hitTest(Vec2 screenPos) const {
  std::vector<Element> elements;
  collect(elements);
  std::vector<UiHit> hits;
  for (auto it = elements.rbegin(); it != elements.rend(); ++it)
    if (it->layout.contains(screenPos)) hits.push_back({it->object, it->raycastTarget});
  return hits;
}

std::vector<UiHit> UiSystem::raycastAll(Vec2 screenPos) const {
  std::vector<UiHit> hits = hitTest(screenPos);
  std::erase_if(hits, [](const UiHit& h) { return !h.raycastTarget; });
  return hits;
}

PointerEvents* UiSystem::pressTarget(Vec2 at) const {
  const std::vector<UiHit> hits = raycastAll(at);
  if (hits.empty()) return nullptr;
  for (const Object* o = hits.front().object; o; o = o->parent()) {
    if (PointerEvents* e = liveEvents(*o)) return e;
    if (o->getBehaviour<Canvas>() && !(o->parent() && o->parent()->getBehaviourInParent<Canvas>())) break;
  }
  return nullptr;
}

void UiSystem::frameStart() {
  const Pointer& pointer = world().pointer();
  if (pointer.releasedThisFrame) {
    Object* pressed = pressed_.get();
    pressed_ = ObjectRef();
    if (pressed) {
      if (PointerEvents* e = liveEvents(*pressed)) {
        e->send(e->onPointerUp);
        // The release handler may have switched the element off or destroyed it.
        if (!e->destroyed() && e->isActiveAndEnabled() && !e->onClick.empty() &&
            pressTarget(pointer.position) == e)
          e->send(e->onClick);
      }
    }
  }
  if (pointer.pressedThisFrame) {
    if (PointerEvents* e = pressTarget(pointer.position)) {
      pressed_ = &e->object();
      e->send(e->onPointerDown);
    }
  }
}

void UiSystem::draw() {
  DrawList& list = world().system<FrameDraw>().list;
  collect(scratch_);
  for (const Element& el : scratch_) {
    const RectLayout& l = el.layout;
    if (l.degenerate()) continue;
    if (el.image && el.image->color.a > 0) {
      const Vec2 c = l.center();
      list.add(
          DrawShape{el.image->shapeFor(l.size()), l.toPixels * Affine2::trs(c, 0, {1, 1}), el.image->color});
    }
    if (el.text && el.text->color.a > 0 && !el.text->text.empty()) {
      const ScreenRect box = l.bounds();
      DrawText t;
      t.boxMin = box.min;
      t.boxMax = box.max;
      t.runs = el.text->runs();
      t.pixelSize = el.text->fontSize * l.pixelsPerUnit();
      t.hAlign = static_cast<HAlign>(std::clamp(el.text->hAlign, 0, 2));
      t.vAlign = static_cast<VAlign>(std::clamp(el.text->vAlign, 0, 2));
      t.opacity = el.text->color.a;
      list.add(std::move(t));
    }
  }
}

void UiSystem::beforeSceneUnload() { pressed_ = ObjectRef(); }

}  // namespace eng
