#pragma once
// Draws the world: at step 7 it adds the camera's background and every active sprite and particle
// to the frame's draw list, through the first active camera, sorted by sorting layer, then order,
// then creation (stable). At step 4 it moves the particles on by the game-time frame.
//
// The sorting layers are read once, from the world's content folder, on first use; a broken file
// or an unknown layer name stops the scene load with a message (see checkLayer).

#include "engine/core/system.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/sorting_layers.hpp"

#include <optional>
#include <string>
#include <unordered_set>

namespace eng {

class Camera;

class RenderSystem : public System {
 public:
  using System::System;

  // World sprites go into the draw list before the UI.
  int order() const override { return -100; }
  void lateFrame() override;
  void draw(DrawList& list, int width, int height) override;

  // Appends the world as seen by the first active camera, into the game's area (ScreenArea) of a
  // frame of this size. Without a camera nothing is added.
  void collect(DrawList& list, int screenWidth, int screenHeight);

  // What is wrong with a sorting layer name given by content: empty when the layer exists.
  std::string checkLayer(const std::string& name);
  // The layer's position back to front; unknown names (set by code) are logged once and drawn on
  // the first layer.
  int layerIndex(const std::string& name);
  // The game's layers, or nothing when the file is missing or broken (`layersError()` says why).
  const SortingLayers* layers();
  const std::string& layersError() const { return layersError_; }

 private:
  struct Entry {
    int layer, order;
    const void* item;
    bool particles;
  };

  bool loaded_ = false;
  std::optional<SortingLayers> layers_;
  std::string layersError_;
  std::unordered_set<std::string> reported_;
  std::vector<Entry> entries_;
};

}  // namespace eng
