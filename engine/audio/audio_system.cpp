#include "engine/audio/audio_system.hpp"

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/backend.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

AudioSystem::AudioSystem(World& world) : System(world) {
  output_ = world.backend().audioOutput();
  if (!output_) output_ = &clocked_;
  std::vector<std::string> problems;
  clips_.load(world.contentDir() + "/sounds", problems);
  for (const auto& p : problems) logError(p);
}

AudioSystem::~AudioSystem() {
  // The output may outlive this world (the device belongs to the program): leave it silent.
  AudioOutput::Lock lock(*output_);
  lock.state().voices.clear();
}

void AudioSystem::setMasterVolume(float volume) {
  if (std::isnan(volume)) {
    logError("master volume is not a number; it stays ", masterVolume_);
    return;
  }
  masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::setMasterPaused(bool paused) { masterPaused_ = paused; }

std::shared_ptr<const AudioClip> AudioSystem::clip(std::string_view name) {
  if (auto c = clips_.find(name)) return c;
  if (!reportedMissing_.contains(name)) {
    reportedMissing_.emplace(name);
    logError("no sound clip \"", name, "\" in ", world().contentDir(), "/sounds (", clips_.size(),
             " clips loaded); it stays silent");
  }
  return nullptr;
}

void AudioSystem::attach(AudioSource& source) {
  if (source.id_ != 0) return;
  source.id_ = nextSource_++;
  sources_.emplace(source.id_, &source);
}

void AudioSystem::detach(AudioSource& source) {
  if (source.id_ == 0) return;
  stopVoices(source, false);
  sources_.erase(source.id_);
  source.id_ = 0;
}

std::uint64_t AudioSystem::startVoice(AudioSource& source, std::shared_ptr<const AudioClip> clip, bool main,
                                      float scale) {
  MixVoice v;
  v.clip = std::move(clip);
  v.id = nextVoice_++;
  v.owner = source.id_;
  v.main = main;
  v.scale = scale;
  v.gain = source.volume_ * scale;
  v.loop = main && source.loop;
  v.paused = source.paused_;
  AudioOutput::Lock lock(*output_);
  lock.state().voices.push_back(std::move(v));
  return lock.state().voices.back().id;
}

void AudioSystem::stopVoices(const AudioSource& source, bool mainOnly) {
  AudioOutput::Lock lock(*output_);
  for (MixVoice& v : lock.state().voices)
    if (v.owner == source.id_ && (!mainOnly || v.main)) {
      v.stopping = true;
      v.owner = 0;  // no longer the source's: a new play() does not wait for the fade
    }
}

void AudioSystem::pauseVoices(const AudioSource& source, bool paused) {
  AudioOutput::Lock lock(*output_);
  for (MixVoice& v : lock.state().voices)
    if (v.owner == source.id_) v.paused = paused;
}

void AudioSystem::lateFrame() {
  {
    AudioOutput::Lock lock(*output_);
    MixState& state = lock.state();
    state.masterVolume = masterVolume_;
    state.masterPaused = masterPaused_;
    for (MixVoice& v : state.voices) {
      if (v.owner == 0 || v.ended) continue;
      const auto it = sources_.find(v.owner);
      if (it == sources_.end()) {
        v.stopping = true;
        continue;
      }
      v.gain = it->second->volume_ * v.scale;
      if (v.main) v.loop = it->second->loop;
    }
  }
  output_->advance(world().time().realDeltaTime());
  AudioOutput::Lock lock(*output_);
  std::erase_if(lock.state().voices, [this](const MixVoice& v) {
    if (!v.ended) return false;
    if (v.main && v.owner != 0)
      if (auto it = sources_.find(v.owner); it != sources_.end() && it->second->mainVoice_ == v.id) {
        it->second->playing_ = false;
        it->second->mainVoice_ = 0;
      }
    return true;
  });
}

}  // namespace eng
