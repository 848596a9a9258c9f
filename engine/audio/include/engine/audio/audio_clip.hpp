#pragma once
// A sound ready to mix: mono samples in -1..1 at the mixer's rate. Clips are built once, when the
// audio system starts, and shared read-only by everything that plays them (the device's callback
// included), so they are handed around as shared_ptr<const AudioClip>.

#include <cstddef>
#include <string>
#include <vector>

namespace eng {

class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;

  AudioClip(std::string name, std::vector<float> samples)
      : name_(std::move(name)), samples_(std::move(samples)) {}

  const std::string& name() const { return name_; }
  const std::vector<float>& samples() const { return samples_; }
  std::size_t frames() const { return samples_.size(); }
  double seconds() const { return static_cast<double>(samples_.size()) / kSampleRate; }

 private:
  std::string name_;
  std::vector<float> samples_;
};

}  // namespace eng
