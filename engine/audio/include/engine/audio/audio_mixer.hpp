#pragma once
// The mixer: a pure function from the voices' state to a block of samples. The same function runs
// inside the sound device's callback and, where there is no device, against the frame clock, so
// play positions advance the same way in the window and in tests.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace eng {

class AudioClip;

// One sounding clip. The audio system adds and edits voices; the mixer only advances `position`,
// `appliedGain` and `ended`.
struct MixVoice {
  std::shared_ptr<const AudioClip> clip;
  std::uint64_t id = 0;
  std::uint64_t owner = 0;  // the source that started it (the mixer does not look at it)
  bool main = false;        // the source's play() voice, as opposed to a one-shot
  float scale = 1;          // one-shot volume scale (the mixer does not look at it)
  float gain = 1;           // wanted gain, 0..1 (values outside are clamped)
  bool loop = false;
  bool paused = false;       // holds its position and sounds nothing
  bool waiting = false;      // its clip is still being built: holds at its start, sounds nothing
  bool stopping = false;     // fades out over one short ramp, then ends
  std::size_t position = 0;  // next frame of the clip to play
  float appliedGain = -1;    // gain reached at the end of the last block; < 0 before the first
  bool ended = false;        // reached its end (not looping) or finished stopping
};

struct MixState {
  std::vector<MixVoice> voices;
  float masterVolume = 1;     // 0..1, applied on top of every voice
  bool masterPaused = false;  // silence, and no voice advances
};

class AudioMixer {
 public:
  // Gain changes are spread over this many frames (about 6 ms) so that volume steps, stops and
  // the master volume never click.
  static constexpr std::size_t kRampFrames = 256;
  // Above this level the mix is softly limited, so that it never passes full scale.
  static constexpr float kKnee = 0.8f;

  // Overwrites `out` with the next out.size() frames of the mix and advances the voices. Allocates
  // nothing and takes no locks: safe to call from a device callback.
  static void mix(MixState& state, std::span<float> out);
};

}  // namespace eng
