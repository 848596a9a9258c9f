#pragma once
// Lays out, draws and routes the pointer to the UI canvases of the world.
//
// An element is an object with a Rect, active in the hierarchy, below an enabled canvas. Elements
// are drawn in hierarchy order, a parent before its children and earlier siblings before later
// ones, so later siblings and children are in front; canvases draw by sort order, front-most last.
// On one object, an Image draws before a Text.
//
// Pointer routing, at the start of every frame (step 1, before onStart and onFrame):
// - a press goes to the front-most raycast target under the pointer, or to its nearest ancestor
//   with a PointerEvents; a raycast target without one there swallows the press;
// - the release goes to the element that took the press, even when the pointer slid off it, and is
//   a click when the front-most raycast target under the release leads to that same element.

#include "engine/core/object_ref.hpp"
#include "engine/core/system.hpp"
#include "engine/math/math.hpp"
#include "engine/ui/rect.hpp"

#include <vector>

namespace eng {

class Canvas;
class Image;
class Text;
class PointerEvents;

struct UiHit {
  Object* object;
  bool raycastTarget;  // an enabled Image or Text on it catches the pointer
};

class UiSystem : public System {
 public:
  // Canvases draw after the world's sprites and particles.
  static constexpr int kOrder = 1000;

  explicit UiSystem(World& world);

  int order() const override { return kOrder; }
  void frameStart() override;
  void draw(DrawList& list, int width, int height) override;
  void beforeSceneUnload() override;

  // Every element under a window position (origin bottom left, y up), front-most first, raycast
  // targets and not.
  std::vector<UiHit> hitTest(Vec2 screenPos) const;
  // Only the raycast targets under a window position, front-most first: what a touch lands on.
  std::vector<UiHit> raycastAll(Vec2 screenPos) const;
  // The element holding the current press, or null.
  Object* pressedObject() const { return pressed_.get(); }

 private:
  struct Element {
    Object* object;
    RectLayout layout;
    const Image* image;
    const Text* text;
    bool raycastTarget;
  };

  // Every element of every enabled canvas, in drawing order (back to front).
  void collect(std::vector<Element>& out) const;
  void collectUnder(Object& o, const RectLayout& parent, std::vector<Element>& out) const;
  // The PointerEvents that a press on the front-most raycast target at `at` goes to, or null.
  PointerEvents* pressTarget(Vec2 at) const;

  ObjectRef pressed_;
  std::vector<Element> scratch_;
};

}  // namespace eng
