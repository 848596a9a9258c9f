// Cost of sound: the mixer filling one device block with N voices (the device asks for a block of
// 1024 frames every 23 ms, so the ratio to that budget is what matters), and synthesising the game's
// songs at start-up (seconds of work per second of music).

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/sound_synth.hpp"
#include "engine/core/files.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr std::size_t kMixFrames = 1024;
constexpr double kBlockSeconds = static_cast<double>(kMixFrames) / eng::AudioClip::kSampleRate;

void MixBlock(benchmark::State& state) {
  const auto voices = static_cast<int>(state.range(0));
  std::vector<float> samples(eng::AudioClip::kSampleRate * 2);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(i % 200) / 400.0f - 0.25f;
  auto clip = std::make_shared<eng::AudioClip>("bench", std::move(samples));
  eng::MixState mix;
  for (int v = 0; v < voices; ++v) {
    eng::MixVoice voice;
    voice.clip = clip;
    voice.loop = true;
    voice.gain = 0.3f;
    voice.position = static_cast<std::size_t>(v) * 997;
    mix.voices.push_back(voice);
  }
  std::vector<float> out(kMixFrames);
  int round = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    mix.voices[0].gain = (++round % 2) ? 0.3f : 0.25f;  // a volume ramp in every block, as music fades do
    eng::AudioMixer::mix(mix, out);
    benchmark::DoNotOptimize(out.data());
  }
  const double perBlock = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                          static_cast<double>(state.iterations());
  state.counters["voices"] = voices;
  // The share of the device's time between two blocks spent mixing one.
  state.counters["budget_percent"] = 100.0 * perBlock / kBlockSeconds;
}

// Seconds of synthesis per second of the clip, for each song of the game.
void SynthesiseSongs(benchmark::State& state) {
  const std::string folder = std::string(PROJECT_CONTENT_DIR) + "/sounds/";
  double work = 0, music = 0;
  for (auto _ : state) {
    work = music = 0;
    for (const char* song : {"CancionMenu", "CancionMundo1", "CancionTriste"}) {
      const auto text = eng::files::readAll(folder + song + ".json");
      std::string error;
      const auto t0 = std::chrono::steady_clock::now();
      auto clip = eng::SoundSynth::build(song, song, text.value_or(""), error);
      work += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      if (!clip) {
        state.SkipWithError(error.c_str());
        return;
      }
      music += clip->seconds();
    }
  }
  state.counters["music_seconds"] = music;
  state.counters["synthesis_seconds"] = work;
  state.counters["work_per_music_second"] = work / music;
}

}  // namespace

BENCHMARK(MixBlock)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(SynthesiseSongs)->Iterations(3)->Unit(benchmark::kMillisecond);
