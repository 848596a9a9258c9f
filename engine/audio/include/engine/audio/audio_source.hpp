#pragma once
// A sound emitter on an object (component "AudioSource"). Content sets `clip` (a clip name of
// content/sounds/), `volume` (0..1), `loop` and `playOnEnable`.
//
// - play() starts the clip from its beginning; a clip it was already playing starts over.
// - playOneShot(clip, scale) sounds a clip once on top of whatever this source already plays;
//   one-shots follow the source's volume (times `scale`) while they sound, and do not count for
//   isPlaying().
// - stop() ends everything the source sounds; pause() holds it where it is until unPause().
// - isPlaying(): the clip started by play() is sounding (not paused, not ended). The master pause of
//   the AudioSystem holds every source without changing this.
// - Disabling the component or deactivating its object stops it; playOnEnable plays the clip each
//   time the source becomes enabled.
// Sounds run on real time: a game pause (time scale 0) does not hold them; the master pause does.

#include "engine/core/component.hpp"
#include "engine/core/fwd.hpp"

#include <cstdint>
#include <string>

namespace eng {

class AudioSource : public Component {
 public:
  static void describe(TypeBuilder<AudioSource>& t);

  AudioSource() = default;
  // Copies the settings; the copy sounds nothing until played.
  AudioSource(const AudioSource& other);

  bool loop = false;
  bool playOnEnable = false;

  const std::string& clip() const { return clip_; }
  // Changing to another clip stops what play() started; an empty name leaves the source without one.
  void setClip(std::string name);
  float volume() const { return volume_; }
  // Kept within 0..1; a value that is not a number is refused.
  void setVolume(float volume);

  void play();
  void stop();
  void pause();
  void unPause();
  bool isPaused() const { return paused_; }
  bool isPlaying() const { return playing_ && !paused_; }
  void playOneShot(const std::string& clip, float volumeScale = 1.0f);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class AudioSystem;
  void volumeChanged();

  std::string clip_;
  float volume_ = 1;
  bool playing_ = false;
  bool paused_ = false;
  std::uint64_t id_ = 0;         // given by the audio system while enabled; 0 otherwise
  std::uint64_t mainVoice_ = 0;  // the voice started by play(), 0 when none
};

}  // namespace eng
