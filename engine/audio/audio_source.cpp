/*
 * Turns one emitter's calls and content settings into requests to the AudioSystem, which holds the
 * voices; the source itself keeps flags and the id of its play() voice. While enabled it has a
 * non-zero id_, and play(), playOneShot(), pause() and unPause() return early without one. Changes
 * of volume and loop are not sent anywhere: the system's lateFrame() reads them from the source.
 * That same step clears playing_ and mainVoice_ once the voice has ended.
 */
#include "engine/audio/audio_source.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/audio/clip_library.hpp"
#include "engine/core/files.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
  t.field("clip", &AudioSource::clip_)
      .check([](const AudioSource& s) -> std::string {
        if (s.clip_.empty()) return {};
        const std::string base = s.world().contentDir() + "/sounds/" + s.clip_;
        if (ClipLibrary::validName(s.clip_) &&
            (files::exists(base + ".json") || files::exists(base + ".wav")))
          return {};
        return "no clip \"" + s.clip_ + "\" in " + s.world().contentDir() + "/sounds";
      })
      .field("volume", &AudioSource::volume_, &AudioSource::volumeChanged)
      .field("loop", &AudioSource::loop)
      .field("playOnEnable", &AudioSource::playOnEnable)
      .method("Play", &AudioSource::play)
      .method("Stop", &AudioSource::stop);
}
ENGINE_REGISTER_TYPE(AudioSource);

AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      loop(other.loop),
      playOnEnable(other.playOnEnable),
      clip_(other.clip_),
      volume_(other.volume_) {}

void AudioSource::volumeChanged() { setVolume(volume_); }

void AudioSource::setVolume(float volume) {
  // Tested first because std::clamp lets a NaN through. When called from volumeChanged(), volume_
  // already holds the new value and may itself be NaN, so full volume takes its place.
  if (std::isnan(volume)) {
    logError("AudioSource of ", object().path(), ": volume is not a number; it stays ", volume_);
    volume_ = std::isnan(volume_) ? 1.0f : volume_;
    return;
  }
  volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::setClip(std::string name) {
  if (name == clip_) return;
  if (playing_ && id_ != 0) world().system<AudioSystem>().stopVoices(*this, true);
  playing_ = false;
  paused_ = false;
  mainVoice_ = 0;
  clip_ = std::move(name);
}

void AudioSource::play() {
  if (id_ == 0) {
    logWarning("AudioSource of ", object().path(), ": cannot play while disabled or inactive");
    return;
  }
  AudioSystem& audio = world().system<AudioSystem>();
  audio.stopVoices(*this, true);
  playing_ = false;
  mainVoice_ = 0;
  // Cleared before startVoice(), which copies paused_ into the new voice; left set, the clip would
  // start held.
  paused_ = false;
  if (clip_.empty()) return;
  mainVoice_ = audio.startVoice(*this, clip_, true, 1.0f);
  playing_ = mainVoice_ != 0;
}

void AudioSource::stop() {
  if (id_ != 0) world().system<AudioSystem>().stopVoices(*this, false);
  playing_ = false;
  paused_ = false;
  mainVoice_ = 0;
}

void AudioSource::pause() {
  if (paused_ || id_ == 0) return;
  paused_ = true;
  world().system<AudioSystem>().pauseVoices(*this, true);
}

void AudioSource::unPause() {
  if (!paused_ || id_ == 0) return;
  paused_ = false;
  world().system<AudioSystem>().pauseVoices(*this, false);
}

void AudioSource::playOneShot(const std::string& clip, float volumeScale) {
  if (id_ == 0) {
    logWarning("AudioSource of ", object().path(), ": cannot play while disabled or inactive");
    return;
  }
  if (clip.empty()) return;
  AudioSystem& audio = world().system<AudioSystem>();
  // A negative or NaN scale becomes 0. Volume 0.3 with scale 2 gives a gain of 0.6; 0.5 with scale
  // 3 gives 1.5, which the mixer clamps to 1.
  audio.startVoice(*this, clip, false, std::max(0.0f, volumeScale));
}

void AudioSource::onEnable() {
  world().system<AudioSystem>().attach(*this);
  if (playOnEnable) play();
}

void AudioSource::onDisable() {
  // Goes first because it needs id_, which detach() sets to 0. It also resets the flags, which
  // detach() leaves alone.
  stop();
  world().system<AudioSystem>().detach(*this);
}

}  // namespace eng
