#pragma once
// The audio system: the clips of content/sounds/ (built when the system starts), the sources of the
// world, the master volume and the master pause. Once a frame, at the end of the frame's late
// step, it hands the sources' volumes and loop flags to the mix state and collects the voices that
// ended, so isPlaying() turns false within a frame of a clip's end.
//
// The mix goes to the backend's audio output, or, when the backend has none (headless runs, tests,
// no sound device), to a ClockedAudioOutput of its own that mixes against the frame clock and
// sounds nothing.

#include "engine/audio/clip_library.hpp"
#include "engine/audio/clocked_audio_output.hpp"
#include "engine/core/system.hpp"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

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

  // Null (logged once per name) when content/sounds/ holds no such clip.
  std::shared_ptr<const AudioClip> clip(std::string_view name);
  const ClipLibrary& clips() const { return clips_; }
  AudioOutput& output() { return *output_; }

 private:
  friend class AudioSource;
  void attach(AudioSource& source);
  void detach(AudioSource& source);
  std::uint64_t startVoice(AudioSource& source, std::shared_ptr<const AudioClip> clip, bool main,
                           float scale);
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
  std::set<std::string, std::less<>> reportedMissing_;
};

}  // namespace eng
