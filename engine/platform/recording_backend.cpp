#include "engine/platform/recording_backend.hpp"

#include "engine/core/files.hpp"
#include "engine/core/log.hpp"

#include <cmath>

namespace eng {

RecordingBackend::RecordingBackend(Backend& inner, std::string path, std::string magic)
    : ForwardingBackend(inner), path_(std::move(path)), magic_(std::move(magic)) {
  data_.screenWidth = inner.screenWidth();
  data_.screenHeight = inner.screenHeight();
}

RecordingBackend::~RecordingBackend() {
  if (!saved_) save();
}

FrameInput RecordingBackend::beginFrame() {
  FrameInput input = inner().beginFrame();
  // Esc and focus losses are not recorded, so they must not act while recording either: the
  // recording would not replay the run that was played.
  input.events.back = false;
  input.events.focusLost = false;
  const double seconds = input.realSeconds;
  const bool pointerDown = input.pointerDown;
  const Vec2 pointerPosition = input.pointerPosition;
  const std::uint64_t frame = ++data_.endFrame;
  if (std::fabs(seconds - data_.frameSeconds) > 1e-9) data_.frameTimes.push_back({frame, seconds});
  const ReplayEvent* last = data_.events.empty() ? nullptr : &data_.events.back();
  // The pointer's position only matters while it is down, and at the moment it goes up.
  const bool changed =
      last ? last->down != pointerDown || (pointerDown && !(last->position == pointerPosition)) : pointerDown;
  if (changed) data_.events.push_back({frame, pointerDown, pointerPosition});
  saved_ = false;
  return input;
}

bool RecordingBackend::save() {
  saved_ = true;
  if (!files::writeAtomically(path_, data_.serialize(magic_))) {
    logError("record: the pointer recording could not be written to ", path_);
    return false;
  }
  return true;
}

}  // namespace eng
