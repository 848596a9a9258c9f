#include "engine/platform/replay_backend.hpp"

namespace eng {

ReplayBackend::ReplayBackend(Backend& inner, ReplayData data)
    : ForwardingBackend(inner), data_(std::move(data)) {}

FrameInput ReplayBackend::beginFrame() {
  // The real backend still paces the frame and gives its size (the recorded one once
  // playAtRecordedSize holds); time and pointer are the recording's.
  FrameInput input = inner().beginFrame();
  ++frame_;
  while (nextEvent_ < data_.events.size() && data_.events[nextEvent_].frame <= frame_) {
    down_ = data_.events[nextEvent_].down;
    position_ = data_.events[nextEvent_].position;
    ++nextEvent_;
  }
  double seconds = data_.frameSeconds;
  while (nextTime_ < data_.frameTimes.size() && data_.frameTimes[nextTime_].frame <= frame_) {
    if (data_.frameTimes[nextTime_].frame == frame_) seconds = data_.frameTimes[nextTime_].seconds;
    ++nextTime_;
  }
  input.realSeconds = seconds;
  input.pointerDown = down_;
  input.pointerPosition = position_;
  // The live window's Esc and focus losses would change the run: a replay leaves them out.
  input.events.back = false;
  input.events.focusLost = false;
  return input;
}

}  // namespace eng
