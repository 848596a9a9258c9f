#pragma once
// A vector shape drawn in the world through its object's world transform: the shape is centred on
// the object, `shape.size` in the object's local units, so the object's scale and rotation apply.
// Sprites are drawn by sorting layer (content/sorting_layers.json, back to front), then by `order`
// within the layer (higher in front), then by creation.
//
// A sprite is a value: assigning one sprite to another copies its look (shape, colour, layer,
// order) and nothing else, which is how a copy is left behind on another object.

#include "engine/core/component.hpp"
#include "engine/core/fwd.hpp"
#include "engine/math/math.hpp"
#include "engine/render/draw_list.hpp"

#include <string>

namespace eng {

class Sprite : public Component {
 public:
  ShapeDesc shape;
  Color color;
  std::string sortingLayer = "Default";
  int order = 0;

  Sprite() = default;
  Sprite(const Sprite&) = default;
  Sprite& operator=(const Sprite& other) {
    shape = other.shape;
    color = other.color;
    sortingLayer = other.sortingLayer;
    order = other.order;
    return *this;
  }

  static void describe(TypeBuilder<Sprite>& t);

 protected:
  void onEnable() override;
};

}  // namespace eng
