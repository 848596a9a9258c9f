/*
 * Turns what the world's sources ask for into voices in the output's mix state. Starting a sound
 * adds a voice; once a frame lateFrame follows a change of output, hands built clips to waiting
 * voices, copies volumes and loop flags across, advances the output and then removes the voices
 * that ended. Voices name their source by id, with 0 for none, so one can go on fading after its
 * source is gone. The voice list is touched only under the output's lock.
 */
#include "engine/audio/audio_system.hpp"

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/device.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Without a device, clips are built when asked for and clip() blocks until they are done, so a
// sound in a headless run does not depend on worker timing.
ClipLibrary::Building buildingFor(bool device) {
  return device ? ClipLibrary::Building::InBackground : ClipLibrary::Building::OnDemand;
}

}  // namespace

AudioSystem::AudioSystem(World& world)
    : System(world), clips_(buildingFor(world.device().audioOutput() != nullptr)) {
  output_ = world.device().audioOutput();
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
  // std::clamp would let a NaN through, since comparisons with it are false.
  if (std::isnan(volume)) {
    logError("master volume is not a number; it stays ", masterVolume_);
    return;
  }
  masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::setMasterPaused(bool paused) { masterPaused_ = paused; }

std::shared_ptr<const AudioClip> AudioSystem::clip(std::string_view name) {
  const bool onDemand = clips_.building() == ClipLibrary::Building::OnDemand;
  if (auto c = onDemand ? clips_.wait(name) : clips_.find(name)) return c;
  logBuildProblems();
  // A clip still being built is not missing: null goes back without a report, and startVoice makes
  // a waiting voice of it.
  if (clips_.pending(name)) return nullptr;
  if (!reportedMissing_.contains(name)) {
    reportedMissing_.emplace(name);
    logError("no sound clip \"", name, "\" in ", world().contentDir(), "/sounds (", clips_.size(),
             " clips loaded); it stays silent");
  }
  return nullptr;
}

void AudioSystem::logBuildProblems() {
  for (const std::string& p : clips_.takeProblems()) logError(p);
}

void AudioSystem::attach(AudioSource& source) {
  if (source.id_ != 0) return;
  source.id_ = nextSource_++;
  sources_.emplace(source.id_, &source);
  if (!source.clip_.empty()) clips_.prefer(source.clip_);
}

void AudioSystem::detach(AudioSource& source) {
  if (source.id_ == 0) return;
  // Must come before the id is cleared, since voices are matched by it.
  stopVoices(source, false);
  sources_.erase(source.id_);
  source.id_ = 0;
}

std::uint64_t AudioSystem::startVoice(AudioSource& source, const std::string& clipName, bool main,
                                      float scale) {
  auto ready = clip(clipName);
  if (!ready && !clips_.pending(clipName)) return 0;
  MixVoice v;
  v.clip = std::move(ready);
  v.waiting = !v.clip;
  v.id = nextVoice_++;
  if (v.waiting) {
    clips_.prioritise(clipName);
    // Kept by id, not by pointer, because growing or erasing the voice list moves its elements.
    waiting_.push_back({v.id, clipName});
  }
  v.owner = source.id_;
  v.main = main;
  // The scale stays with the voice so that lateFrame can redo the product when the volume changes:
  // volume 0.5 at scale 0.5 gives a gain of 0.25.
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

void AudioSystem::resolveWaitingVoices() {
  // The first frame is shown before any clip is built behind it.
  if (lateFrames_ < 2 && ++lateFrames_ == 2) clips_.startWorkers();
  // Checked after startWorkers, which may itself fall back to Deferred when no thread can be
  // started. One clip is built per frame, as the build holds up this thread; the longest waiting
  // voice's clip goes first.
  if (clips_.building() == ClipLibrary::Building::Deferred && lateFrames_ >= 2) {
    if (!waiting_.empty()) clips_.prioritise(waiting_.front().clip);
    clips_.buildNext();
  }
  logBuildProblems();
  if (waiting_.empty()) return;
  AudioOutput::Lock lock(*output_);
  std::erase_if(waiting_, [&](const WaitingVoice& w) {
    const auto v = std::find_if(lock.state().voices.begin(), lock.state().voices.end(),
                                [&](const MixVoice& m) { return m.id == w.voice; });
    if (v == lock.state().voices.end() || !v->waiting) return true;  // stopped and gone meanwhile
    if (auto c = clips_.find(w.clip)) {
      v->clip = std::move(c);
      v->waiting = false;
      return true;
    }
    if (clips_.pending(w.clip)) return false;
    v->ended = true;  // its clip failed to build (logged above)
    return true;
  });
}

void AudioSystem::followBackendOutput() {
  AudioOutput* wanted = world().device().audioOutput();
  if (!wanted) wanted = &clocked_;
  if (wanted == output_) return;
  // The voices carry their positions along, so sounds go on from where they were. The old output's
  // lock is released before the new one's is taken, so the two are never held together.
  std::vector<MixVoice> voices;
  {
    AudioOutput::Lock lock(*output_);
    voices = std::move(lock.state().voices);
    lock.state().voices.clear();
  }
  AudioOutput::Lock lock(*wanted);
  lock.state().voices = std::move(voices);
  output_ = wanted;
}

void AudioSystem::lateFrame() {
  followBackendOutput();
  resolveWaitingVoices();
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
  // Comes after the volumes are written, so that a mix made here uses this frame's values, and
  // before the sweep below, so that voices ending in it are collected at once.
  output_->advance(world().time().realDeltaTime());
  AudioOutput::Lock lock(*output_);
  std::erase_if(lock.state().voices, [this](const MixVoice& v) {
    if (!v.ended) return false;
    // The id check keeps an older voice's end from clearing the playing flag of a source that has
    // since started another main voice.
    if (v.main && v.owner != 0)
      if (auto it = sources_.find(v.owner); it != sources_.end() && it->second->mainVoice_ == v.id) {
        it->second->playing_ = false;
        it->second->mainVoice_ = 0;
      }
    return true;
  });
}

}  // namespace eng
