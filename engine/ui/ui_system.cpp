/*
 * Flattens the canvas trees into one back-to-front list of elements, which both drawing and
 * pointer routing use, so what looks front-most is also what is hit first. collect() builds the
 * list from the outermost canvases down; draw() walks it forwards and hitTest() backwards.
 * frameStart() finds its targets through pressTarget() and remembers the pressed element in
 * pressed_ between frames. The list is built anew for each query, so handlers that move or hide
 * elements affect the very next one.
 */
#include "engine/ui/ui_system.hpp"

#include "engine/core/world.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/pointer_events.hpp"
#include "engine/ui/text.hpp"

#include <algorithm>
#include <typeinfo>

namespace eng {

namespace {

PointerEvents* liveEvents(const Object& o) {
  PointerEvents* e = o.getBehaviour<PointerEvents>();
  return e && e->isActiveAndEnabled() ? e : nullptr;
}

// The UI parts of one object, found in one pass over its components (the classes are final, so
// their exact type is enough).
struct Parts {
  // Canvas and Rect are recorded even when disabled, so callers must test the canvas themselves.
  const Canvas* canvas = nullptr;
  const Rect* rect = nullptr;
  const Image* image = nullptr;  // active and enabled only
  const Text* text = nullptr;    // active and enabled only
  bool raycastTarget() const { return (image && image->raycastTarget) || (text && text->raycastTarget); }
};

// The first component of a kind wins, but a disabled Image or Text is passed over for a later
// enabled one.
Parts partsOf(const Object& o) {
  Parts p;
  for (const auto& c : o.components()) {
    if (c->destroyed()) continue;
    const Component& component = *c;
    const std::type_info& t = typeid(component);
    if (t == typeid(Rect)) {
      if (!p.rect) p.rect = static_cast<const Rect*>(c.get());
    } else if (t == typeid(Image)) {
      if (!p.image && c->isActiveAndEnabled()) p.image = static_cast<const Image*>(c.get());
    } else if (t == typeid(Text)) {
      if (!p.text && c->isActiveAndEnabled()) p.text = static_cast<const Text*>(c.get());
    } else if (t == typeid(Canvas)) {
      if (!p.canvas) p.canvas = static_cast<const Canvas*>(c.get());
    }
  }
  return p;
}

}  // namespace

UiSystem::UiSystem(World& world) : System(world) {}

void UiSystem::collectUnder(Object& o, const RectLayout& parent, std::vector<Element>& out) const {
  for (Object* child : o.children()) {
    if (!child->activeSelf()) continue;
    const Parts p = partsOf(*child);
    // A disabled nested canvas hides its whole subtree, not just itself.
    if (p.canvas && !p.canvas->enabled()) continue;
    // A nested canvas brings its own layout in place of one computed from the parent. An object
    // with neither canvas nor Rect adds no element and passes the parent's layout on to its
    // children.
    RectLayout space = p.canvas ? p.canvas->layout() : parent;
    if (p.rect) {
      if (!p.canvas) space = p.rect->layoutIn(parent);
      out.push_back({child, space, p.image, p.text, p.raycastTarget()});
    }
    collectUnder(*child, space, out);
  }
}

void UiSystem::collect(std::vector<Element>& out) const {
  // Clearing keeps the capacity, so draw() can reuse scratch_ from frame to frame.
  out.clear();
  std::vector<Canvas*> canvases;
  for (Canvas* c : world().findAllByType<Canvas>()) {
    if (!c->isActiveAndEnabled()) continue;
    const Object* above = c->object().parent();
    if (above && above->getBehaviourInParent<Canvas>()) continue;  // drawn as part of the outer one
    canvases.push_back(c);
  }
  // Canvases with equal sortOrder keep the order they were found in. A nested canvas is not in
  // this list, so its sortOrder has no effect here.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  for (Canvas* c : canvases) {
    Object& root = c->object();
    const RectLayout screen = c->layout();
    const Parts p = partsOf(root);
    if (p.rect) out.push_back({&root, screen, p.image, p.text, p.raycastTarget()});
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
  // Climbs from the front-most target only; targets behind it are never tried, even when this
  // climb finds nothing.
  for (const Object* o = hits.front().object; o; o = o->parent()) {
    if (PointerEvents* e = liveEvents(*o)) return e;
    // The climb ends at the outermost canvas, after its own PointerEvents was tried; a nested
    // canvas lets it go on.
    if (o->getBehaviour<Canvas>() && !(o->parent() && o->parent()->getBehaviourInParent<Canvas>())) break;
  }
  return nullptr;
}

void UiSystem::frameStart() {
  const Pointer& pointer = world().pointer();
  // Handled before the press: if one frame has both, the release goes to the element held from
  // earlier frames, and then the new press is taken.
  if (pointer.releasedThisFrame) {
    Object* pressed = pressed_.get();
    // Cleared before any handler runs, so pressedObject() is already null inside onPointerUp and
    // onClick.
    pressed_ = ObjectRef();
    if (pressed) {
      if (PointerEvents* e = liveEvents(*pressed)) {
        // Runs before the click test, so pressTarget() sees the layout as this handler leaves it.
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
      // Set before the handler, which can therefore already see its element as the pressed one.
      pressed_ = &e->object();
      e->send(e->onPointerDown);
    }
  }
}

void UiSystem::draw(DrawList& list, int, int) {
  collect(scratch_);
  for (const Element& el : scratch_) {
    const RectLayout& l = el.layout;
    // Skips this element alone; its children are entries of their own and may still draw.
    if (l.degenerate()) continue;
    // Full transparency only skips drawing: the element stays in the list, so an invisible Image
    // can still catch the pointer.
    if (el.image && el.image->color.a > 0) {
      // The shape is built from the size alone, so it is moved to the centre in layout units
      // before toPixels applies.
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
      // Text is placed by a box without a matrix, so the font size has to be scaled to pixels
      // here.
      t.pixelSize = el.text->fontSize * l.pixelsPerUnit();
      // Clamping keeps the cast within the three choices: a stored 5 becomes 2, a negative value
      // 0.
      t.hAlign = static_cast<HAlign>(std::clamp(el.text->hAlign, 0, 2));
      t.vAlign = static_cast<VAlign>(std::clamp(el.text->vAlign, 0, 2));
      // runs() gives the base colour full alpha, so the text's own alpha travels separately here.
      t.opacity = el.text->color.a;
      t.wrap = el.text->wrap;
      // Read after runs(), which updates this state for the current draw.
      t.changing = el.text->changesOften();
      list.add(std::move(t));
    }
  }
}

// Forgets the press, so a release after the unload reaches no element of the old scene.
void UiSystem::beforeSceneUnload() { pressed_ = ObjectRef(); }

}  // namespace eng
