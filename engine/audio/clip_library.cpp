#include "engine/audio/clip_library.hpp"

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/sound_synth.hpp"
#include "engine/audio/wav_file.hpp"
#include "engine/core/files.hpp"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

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
  for (const fs::path& path : files) {
    const std::string name = path.stem().string();
    const std::string file = path.string();
    if (clips_.contains(name)) {
      problems.push_back(file + ": another file already gives the clip \"" + name +
                         "\"; this one is ignored");
      continue;
    }
    const auto text = files::readAll(file);
    if (!text) {
      problems.push_back(file + ": cannot be read");
      continue;
    }
    Built& cached = builtClips()[file];
    if (cached.clip && cached.text == *text) {
      clips_.emplace(name, cached.clip);
      continue;
    }
    std::string error;
    std::shared_ptr<const AudioClip> clip;
    if (path.extension() == ".json") {
      clip = SoundSynth::build(name, file, *text, error);
    } else if (auto samples = WavFile::decode(*text, error)) {
      clip = std::make_shared<AudioClip>(name, std::move(*samples));
    } else {
      error = file + ": " + error;
    }
    if (!clip) {
      builtClips().erase(file);
      problems.push_back(error);
      continue;
    }
    cached = {*text, clip};
    clips_.emplace(name, std::move(clip));
  }
}

std::shared_ptr<const AudioClip> ClipLibrary::find(std::string_view name) const {
  const auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

}  // namespace eng
