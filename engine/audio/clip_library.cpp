#include "engine/audio/clip_library.hpp"

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/sound_synth.hpp"
#include "engine/audio/wav_file.hpp"
#include "engine/core/files.hpp"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <future>
#include <system_error>
#include <unordered_map>

// Emscripten without its pthreads has no threads, and std::async there never runs its task.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

namespace eng {
namespace {

// Clips already built in this process, by file path, with the text they were built from.
struct Built {
  std::string text;
  std::shared_ptr<const AudioClip> clip;
};
std::unordered_map<std::string, Built>& builtClips() {
  static std::unordered_map<std::string, Built> cache;
  return cache;
}

}  // namespace

bool ClipLibrary::validName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

void ClipLibrary::load(const std::string& folder, std::vector<std::string>& problems) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file() &&
        (entry.path().extension() == ".json" || entry.path().extension() == ".wav"))
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  // Files not built before are built side by side, one task each: a song takes a good part of a
  // second of synthesis, and start-up waits for all of them.
  struct Job {
    std::string name, file, text;
    std::shared_ptr<const AudioClip> clip;
    std::string error;
    std::future<void> done;
  };
  std::vector<Job> jobs;
  for (const fs::path& path : files) {
    const std::string name = path.stem().string();
    const std::string file = path.string();
    if (clips_.contains(name) ||
        std::any_of(jobs.begin(), jobs.end(), [&](const Job& j) { return j.name == name; })) {
      problems.push_back(file + ": another file already gives the clip \"" + name +
                         "\"; this one is ignored");
      continue;
    }
    auto text = files::readAll(file);
    if (!text) {
      problems.push_back(file + ": cannot be read");
      continue;
    }
    if (const auto it = builtClips().find(file); it != builtClips().end() && it->second.text == *text) {
      clips_.emplace(name, it->second.clip);
      continue;
    }
    jobs.push_back({name, file, std::move(*text), nullptr, {}, {}});
  }
  auto build = [](Job& j) {
    if (j.file.ends_with(".json")) {
      j.clip = SoundSynth::build(j.name, j.file, j.text, j.error);
    } else if (auto samples = WavFile::decode(j.text, j.error)) {
      j.clip = std::make_shared<AudioClip>(j.name, std::move(*samples));
    } else {
      j.error = j.file + ": " + j.error;
    }
  };
  for (Job& j : jobs) {
    if (!kThreads) {
      build(j);
      continue;
    }
    try {
      j.done = std::async(std::launch::async, build, std::ref(j));
    } catch (const std::system_error&) {
      build(j);  // no thread to be had: build it here
    }
  }
  for (Job& j : jobs) {
    if (j.done.valid()) j.done.wait();
    if (!j.clip) {
      problems.push_back(j.error);
      continue;
    }
    builtClips()[j.file] = {std::move(j.text), j.clip};
    clips_.emplace(j.name, j.clip);
  }
}

std::shared_ptr<const AudioClip> ClipLibrary::find(std::string_view name) const {
  const auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

}  // namespace eng
