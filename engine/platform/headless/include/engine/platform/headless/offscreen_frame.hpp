#pragma once
// Draws the frames of a headless run into memory, for --screenshot and for tests that look at
// pixels. The window backend's renderer provides one that needs no display
// (platform/sdl/sdl_offscreen_frame.hpp).

#include "engine/render/draw_list.hpp"
#include "engine/render/rgba_image.hpp"

namespace eng {

class OffscreenFrame {
 public:
  virtual ~OffscreenFrame() = default;
  // Turns a frame's draw list into the pixels of a frame of this size.
  virtual void draw(const DrawList& list, int width, int height) = 0;
  // The last frame drawn; empty before the first.
  virtual const RgbaImage& lastFrame() const = 0;
};

}  // namespace eng
