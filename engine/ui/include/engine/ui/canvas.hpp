#pragma once
// The root of a screen-space UI. Its rectangle is the game's area of the window (World::screenArea,
// the whole window when it has a phone's shape), measured in reference pixels: the canvas is scaled
// so that the reference height (1920) fills the area's height, and its width follows the area's
// shape (1080 at 9:16). Everything below it with a Rect is an element.
//
// Canvases draw in `sortOrder` (higher in front); equal orders draw in creation order. A canvas
// below another canvas is an ordinary part of the outer one.

#include "engine/core/component.hpp"
#include "engine/core/fwd.hpp"
#include "engine/math/math.hpp"
#include "engine/ui/rect.hpp"

namespace eng {

class Canvas final : public Component {
 public:
  static constexpr Vec2 kReferenceResolution{1080, 1920};

  static void describe(TypeBuilder<Canvas>& t);

  int sortOrder = 0;

  // Window pixels per reference pixel.
  float scale() const;
  // The canvas's rectangle: the area, origin at its bottom left, in reference pixels.
  RectLayout layout() const;

 protected:
  void onCreate() override;
};

}  // namespace eng
