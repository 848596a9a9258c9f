/*
 * Pumps input before asking for the draw list, and presents only when the world returned a
 * picture.
 */
#include "engine/platform/frame_loop.hpp"

namespace eng {

FrameOutput runFrame(Backend& backend, World& world) {
  const FrameInput input = backend.beginFrame();
  const FrameOutput output = world.frame(input, backend.frameList());
  if (output.picture) backend.present(*output.picture);
  return output;
}

}  // namespace eng
