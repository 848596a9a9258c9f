#pragma once
// A backend decorator for --replay: the real backend still pumps its events, paces and draws the
// frames, but the pointer and the frame times come from a recording. With the recorded frame
// times, on a screen of the recorded size (playAtRecordedSize), the run is the same as the
// recorded one, frame for frame, in a window, in a page or headless.

#include "engine/platform/forwarding_backend.hpp"
#include "engine/platform/replay_file.hpp"

namespace eng {

class ReplayBackend : public ForwardingBackend {
 public:
  ReplayBackend(Backend& inner, ReplayData data);

  // The recording holds only the pointer: the back key and focus losses (which pause a level) are
  // left out, so that a replay plays the same frames as the run it was recorded from.
  FrameInput beginFrame() override;

  // Has the real backend run the frames for the screen size the replay was recorded on, its picture
  // scaled to fit the real screen (Backend::showAtSize): touches and their speeds are screen
  // pixels, so on a screen of another size the recorded moves would land elsewhere. False, with
  // `error` saying why, when the backend cannot.
  bool playAtRecordedSize(std::string& error) {
    return inner().showAtSize(data_.screenWidth, data_.screenHeight, error);
  }

  // The number of frames played so far, and whether the recording's last frame has been played.
  std::uint64_t frame() const { return frame_; }
  bool finished() const { return data_.endFrame > 0 && frame_ >= data_.endFrame; }
  const ReplayData& data() const { return data_; }

 private:
  ReplayData data_;
  std::uint64_t frame_ = 0;
  std::size_t nextEvent_ = 0;
  std::size_t nextTime_ = 0;
  bool down_ = false;
  Vec2 position_;
};

}  // namespace eng
