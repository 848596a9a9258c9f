#pragma once
// Draws the frames of a headless run into memory, for --screenshot and for tests that look at
// pixels. The SDL software renderer provides one (platform/sdl/sdl_offscreen_frame.hpp).

#include "engine/render/rgba_image.hpp"

namespace eng {

class World;

class OffscreenFrame {
 public:
  virtual ~OffscreenFrame() = default;
  // Fills the world's draw list and turns it into the pixels of a frame of this size.
  virtual void draw(World& world, int width, int height) = 0;
  // The last frame drawn; empty before the first.
  virtual const RgbaImage& lastFrame() const = 0;
};

}  // namespace eng
