#pragma once
// The audio system: the clips of content/sounds/, the sources of the world, the master volume and
// the master pause. Once a frame, at the end of the frame's late step, it hands the sources'
// volumes and loop flags to the mix state and collects the voices that ended, so isPlaying() turns
// false within a frame of a clip's end.
//
// The mix goes to the backend's audio output, or, when the backend has none (headless runs, tests,
// no sound device), to a ClockedAudioOutput of its own that mixes against the frame clock and
// sounds nothing. When the backend's output changes (a sound device that opened after the first
// frame), the voices move to the new one at the start of the next late step and play on from where
// they were.
//
// Clips are not built on the start path. With a device, worker threads synthesise them behind the
// frames from the second frame on, once the first has been shown, the clips of the sources being
// enabled first (without threads: one clip a frame, from the second frame on as well). A
// clip asked to play before it is built goes to the front of the queue and its voice waits at the
// clip's start, silent, and sounds from the beginning the frame the clip is ready; its source counts
// as playing meanwhile. A clip that fails to build is logged and its voice ends. Mixing on the frame
// clock, a clip is built the first time it is asked for, on the frame: nothing depends on how fast
// a thread ran, so replays and tests stay deterministic.

#include "engine/audio/clip_library.hpp"
#include "engine/audio/clocked_audio_output.hpp"
#include "engine/core/system.hpp"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

class AudioClip;
class AudioOutput;
class AudioSource;

class AudioSystem : public System {
 public:
  explicit AudioSystem(World& world);
  ~AudioSystem() override;

  // After the animations, so that a sound started by an animation event is mixed the same frame.
  int order() const override { return 100; }
  void lateFrame() override;

  float masterVolume() const { return masterVolume_; }
  // Kept within 0..1; applies to every source at once (with a ramp of a few milliseconds).
  void setMasterVolume(float volume);
  bool masterPaused() const { return masterPaused_; }
  // Pausing holds every voice where it is and silences the output; resuming goes on from there.
  void setMasterPaused(bool paused);

  // The clip, ready to mix (built now when mixing on the frame clock). Null while it is still being
  // built in the background, and (logged once per name) when content/sounds/ gives no such clip.
  std::shared_ptr<const AudioClip> clip(std::string_view name);
  const ClipLibrary& clips() const { return clips_; }
  AudioOutput& output() { return *output_; }

 private:
  friend class AudioSource;
  void attach(AudioSource& source);
  void detach(AudioSource& source);
  // 0 when the source cannot sound the clip (no such clip, or it cannot be built).
  std::uint64_t startVoice(AudioSource& source, const std::string& clipName, bool main, float scale);
  // Hands the clips built since the last frame to the voices waiting for them.
  void resolveWaitingVoices();
  void logBuildProblems();
  void followBackendOutput();
  // Fades out the source's voices (only its play() voice when `mainOnly`).
  void stopVoices(const AudioSource& source, bool mainOnly);
  void pauseVoices(const AudioSource& source, bool paused);

  ClipLibrary clips_;
  ClockedAudioOutput clocked_;
  AudioOutput* output_ = nullptr;
  std::unordered_map<std::uint64_t, AudioSource*> sources_;
  std::uint64_t nextSource_ = 1;
  std::uint64_t nextVoice_ = 1;
  float masterVolume_ = 1;
  bool masterPaused_ = false;
  int lateFrames_ = 0;  // counted up to 2: building starts in the second frame
  std::set<std::string, std::less<>> reportedMissing_;
  struct WaitingVoice {
    std::uint64_t voice;
    std::string clip;
  };
  std::vector<WaitingVoice> waiting_;
};

}  // namespace eng
