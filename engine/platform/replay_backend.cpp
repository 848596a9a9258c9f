#include "engine/platform/replay_backend.hpp"

namespace eng {

ReplayBackend::ReplayBackend(Backend& inner, ReplayData data)
    : ForwardingBackend(inner), data_(std::move(data)) {}

double ReplayBackend::beginFrame(bool& pointerDown, Vec2& pointerPosition) {
  bool ignoredDown = false;
  Vec2 ignoredPosition;
  inner().beginFrame(ignoredDown, ignoredPosition);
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
  pointerDown = down_;
  pointerPosition = position_;
  return seconds;
}

}  // namespace eng
