#pragma once
// A backend decorator that passes everything through to the real backend and writes down the
// pointer of every frame, for --record. The recording is saved by save() (and by the destructor).

#include "engine/platform/forwarding_backend.hpp"
#include "engine/platform/replay_file.hpp"

#include <string>

namespace eng {

class RecordingBackend : public ForwardingBackend {
 public:
  // `magic`: the program's word for its replays (ReplayData::serialize).
  RecordingBackend(Backend& inner, std::string path, std::string magic);
  ~RecordingBackend() override;
  RecordingBackend(const RecordingBackend&) = delete;
  RecordingBackend& operator=(const RecordingBackend&) = delete;

  // The recording holds only the pointer: the back key and focus losses (which pause a level) are
  // left out, so that a replay plays the same frames as the run it was recorded from.
  FrameInput beginFrame() override;

  // Writes the file atomically; false (logged) when it cannot be written. Later frames are still
  // recorded and a later save() writes them too.
  bool save();
  const ReplayData& data() const { return data_; }

 private:
  std::string path_;
  std::string magic_;
  ReplayData data_;
  bool saved_ = false;
};

}  // namespace eng
