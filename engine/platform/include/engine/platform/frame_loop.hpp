#pragma once
// One turn of a program's frame loop: the backend's input for the frame goes to the world, and what
// the frame returns goes back to the backend to present. The game, the browser page, the tools and
// the tests all run their frames through it; the sound goes to the device's audio output during
// the frame (core/device.hpp), as a device output mixes on a thread of its own.

#include "engine/core/world.hpp"
#include "engine/platform/backend.hpp"

namespace eng {

// Pumps the backend for the frame's input, runs the frame on it (drawn into the backend's list when
// the backend shows this frame) and presents the picture; returns what the frame returned.
FrameOutput runFrame(Backend& backend, World& world);

}  // namespace eng
