#include "engine/audio/clip_library.hpp"

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/sound_synth.hpp"
#include "engine/audio/wav_file.hpp"
#include "engine/core/files.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>

// Emscripten without its pthreads has no threads.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

namespace eng {
namespace {

// Clips built (or being built) in this process, by file path, with the text they come from.
struct Built {
  std::string text;
  std::shared_ptr<ClipLibrary::Render> render;
};
std::unordered_map<std::string, Built>& builtClips() {
  static std::unordered_map<std::string, Built> cache;
  return cache;
}

// The worker threads of the process. At its end they are asked to stop after the clip in hand,
// and waited for.
class Workers {
 public:
  ~Workers() {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    idle_.wait(lock, [this] { return running_ == 0; });
  }
  bool stopping() const { return stopping_; }
  void started() {
    std::lock_guard lock(mutex_);
    ++running_;
  }
  void finished() {
    std::lock_guard lock(mutex_);
    --running_;
    idle_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable idle_;
  std::atomic<bool> stopping_{false};
  int running_ = 0;
};

Workers& workerPool() {
  static Workers w;
  return w;
}

}  // namespace

// The synthesis of one clip, done once by whichever thread claims it first: a worker, or the main
// thread when it asks for the clip before any worker took it.
struct ClipLibrary::Render {
  Render(std::string name, std::shared_ptr<const SoundSynth::Plan> plan)
      : name(std::move(name)), plan(std::move(plan)), clip(done.get_future().share()) {}
  void run() {
    if (claimed.exchange(true)) return;
    done.set_value(SoundSynth::render(name, *plan));
    plan.reset();
  }
  std::string name;
  std::shared_ptr<const SoundSynth::Plan> plan;
  std::atomic<bool> claimed{false};
  std::promise<std::shared_ptr<const AudioClip>> done;
  std::shared_future<std::shared_ptr<const AudioClip>> clip;
};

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
  std::vector<std::shared_ptr<Render>> renders;
  std::vector<std::string> buildProblems;  // reported after those of reading
  // Every file is read and checked now, so that a broken one is reported at start. Decoding a
  // wave is quick; synthesis takes a good part of a second for a song: each synthesised clip is
  // rendered on a thread of its own and waited for only when it is first asked for.
  for (const fs::path& path : files) {
    const std::string name = path.stem().string();
    const std::string file = path.string();
    if (clips_.contains(name) || pending_.contains(name)) {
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
      pending_.emplace(name, it->second.render);
      continue;
    }
    std::string error;
    if (!file.ends_with(".json")) {
      if (auto samples = WavFile::decode(*text, error)) {
        auto render = std::make_shared<Render>(name, nullptr);
        render->claimed = true;
        render->done.set_value(std::make_shared<const AudioClip>(name, std::move(*samples)));
        builtClips()[file] = {std::move(*text), render};
        pending_.emplace(name, std::move(render));
      } else {
        buildProblems.push_back(file + ": " + error);
      }
      continue;
    }
    auto plan = SoundSynth::prepare(file, *text, error);
    if (!plan) {
      buildProblems.push_back(error);
      continue;
    }
    auto render = std::make_shared<Render>(name, std::move(plan));
    builtClips()[file] = {std::move(*text), render};
    pending_.emplace(name, render);
    renders.push_back(std::move(render));
  }
  problems.insert(problems.end(), buildProblems.begin(), buildProblems.end());
  // A few workers take the clips in file order; the game need not wait for a clip it never asks
  // for, and may end before all are ready.
  const unsigned cores = std::thread::hardware_concurrency();
  const unsigned workers =
      kThreads ? std::min(static_cast<unsigned>(renders.size()), cores > 2 ? cores - 1 : 1u) : 0;
  for (unsigned w = 0; w < workers; ++w) {
    Workers& pool = workerPool();
    pool.started();
    try {
      std::thread([renders, &pool] {
        for (const auto& r : renders)
          if (!pool.stopping()) r->run();
        pool.finished();
      }).detach();
    } catch (const std::system_error&) {
      pool.finished();
      break;  // no thread to be had: what no worker takes is rendered when asked for
    }
  }
}

std::shared_ptr<const AudioClip> ClipLibrary::find(std::string_view name) const {
  if (const auto it = clips_.find(name); it != clips_.end()) return it->second;
  const auto it = pending_.find(name);
  if (it == pending_.end()) return nullptr;
  it->second->run();  // at once, unless a worker has it already
  std::shared_ptr<const AudioClip> clip = it->second->clip.get();
  clips_.emplace(it->first, clip);
  pending_.erase(it);
  return clip;
}

}  // namespace eng
