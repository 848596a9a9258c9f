/*
 * Reads the sound files of a folder and turns their text into clips, on worker threads, on the
 * thread that asks, or one per buildNext call. Whoever takes an entry off the queue marks it
 * Building under the mutex and alone builds it; build() then works unlocked, publishes Ready or
 * Failed under the mutex and wakes the waiters. Results also go into a cache shared by the whole
 * process, so a later library given the same file with the same text skips the build.
 */
#include "engine/audio/clip_library.hpp"

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/sound_synth.hpp"
#include "engine/audio/wav_file.hpp"
#include "engine/core/files.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <unordered_map>
#include <utility>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

// Emscripten without its pthreads has no threads: background building falls back to Deferred.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

namespace eng {
namespace {

// Clips already built in this process, by file path, with the text they were built from. Workers
// of several libraries may write it at once.
struct Built {
  // Compared in full on lookup, so a file edited since is built again.
  std::string text;
  std::shared_ptr<const AudioClip> clip;
};
struct BuiltClips {
  std::mutex mutex;
  std::unordered_map<std::string, Built> byFile;
};
// A function-local static is constructed once even when several threads make the first call.
BuiltClips& builtClips() {
  static BuiltClips cache;
  return cache;
}

constexpr int kWorkerNice = 10;  // the workers' scheduling priority (the frame's thread has 0)

// Two workers at most: a song takes a good part of a second of synthesis, and the frame thread
// needs a core of its own while the first scene loads.
unsigned workerCount() {
  // May be 0 when the count is unknown, which gives one worker; 2 cores also give one, 8 give two.
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 2u);
}

}  // namespace

ClipLibrary::ClipLibrary(Building building)
    : building_(!kThreads && building == Building::InBackground ? Building::Deferred : building) {}

ClipLibrary::~ClipLibrary() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex so that a worker cannot test it, miss the notification and then sleep
    // for good. build() also passes its address to the synthesis.
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& t : workers_) t.join();
}

bool ClipLibrary::validName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

void ClipLibrary::load(const std::string& folder, std::vector<std::string>& problems) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // A folder that does not exist is no problem to report; the library just stays empty.
  if (!fs::is_directory(folder, ec)) return;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file() &&
        (entry.path().extension() == ".json" || entry.path().extension() == ".wav"))
      files.push_back(entry.path());
  // Directory order is unspecified; sorting makes the winner of a shared name predictable:
  // door.json comes before door.wav and is kept.
  std::sort(files.begin(), files.end());
  std::lock_guard lock(mutex_);
  for (const fs::path& path : files) {
    const std::string name = path.stem().string();
    const std::string file = path.string();
    if (entries_.contains(name)) {
      problems.push_back(file + ": another file already gives the clip \"" + name +
                         "\"; this one is ignored");
      continue;
    }
    std::string why;
    auto text = files::readAll(file, files::kMaxContentFileBytes, &why);
    if (!text) {
      problems.push_back(file + " " + why);
      continue;
    }
    // Added only once the text is read, so an unreadable door.json leaves the name free for
    // door.wav. The queue holds pointers to these entries, so they must stay in place while queued
    // or building.
    Entry& e = entries_[name];
    e.name = name;
    e.file = file;
    {
      BuiltClips& built = builtClips();
      // The cache's mutex is taken inside the library's here. build() never holds the two
      // together, so there is no opposite order to deadlock with.
      std::lock_guard builtLock(built.mutex);
      if (const auto it = built.byFile.find(file); it != built.byFile.end() && it->second.text == *text) {
        e.clip = it->second.clip;
        e.state = State::Ready;
        continue;
      }
    }
    e.text = std::move(*text);
    queue_.push_back(&e);
  }
  // The small files first: the effects are then ready within milliseconds, the songs after them.
  std::stable_sort(queue_.begin(), queue_.end(),
                   [](const Entry* a, const Entry* b) { return a->text.size() < b->text.size(); });
}

void ClipLibrary::startWorkers() {
  std::lock_guard lock(mutex_);
  if (building_ != Building::InBackground || workersStarted_) return;
  workersStarted_ = true;
  if (queue_.empty()) return;
  const unsigned count = std::min<std::size_t>(workerCount(), queue_.size());
  try {
    for (unsigned i = 0; i < count; ++i) workers_.emplace_back([this] { work(); });
  } catch (const std::system_error&) {
    // If a second thread fails to start, the first carries on alone; only with no worker at all
    // does the mode change.
    if (workers_.empty()) building_ = Building::Deferred;  // no thread to be had: build on the frame
  }
}

// Call without the mutex held, on an entry already off the queue and marked Building: that mark is
// what lets the text be read here unlocked.
void ClipLibrary::build(Entry& e) {
  std::string error;
  std::shared_ptr<const AudioClip> clip;
  if (e.file.ends_with(".json")) {
    clip = SoundSynth::build(e.name, e.file, e.text, error, &stopping_);
  } else if (auto samples = WavFile::decode(e.text, error)) {
    clip = std::make_shared<AudioClip>(e.name, std::move(*samples));
  } else {
    error = e.file + ": " + error;
  }
  if (clip) {
    BuiltClips& built = builtClips();
    std::lock_guard builtLock(built.mutex);
    built.byFile[e.file] = {e.text, clip};
  }
  {
    std::lock_guard lock(mutex_);
    if (clip) {
      e.clip = std::move(clip);
      e.state = State::Ready;
    } else {
      e.state = State::Failed;
      // A build that fails while the library is shutting down is not reported, as it may only have
      // been cut short.
      if (!stopping_) problems_.push_back(std::move(error));
    }
    e.text.clear();
    e.text.shrink_to_fit();
  }
  changed_.notify_all();
}

void ClipLibrary::work() {
#ifdef __linux__
  // Behind the frames: a busy machine gives its processors to the frame's thread first.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWorkerNice);
#endif
  for (;;) {
    Entry* e = nullptr;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_ || queue_.empty()) return;
      e = queue_.front();
      queue_.pop_front();
      // Marked before the lock is released; otherwise wait() could still see Queued and build the
      // same entry a second time.
      e->state = State::Building;
    }
    build(*e);
  }
}

std::shared_ptr<const AudioClip> ClipLibrary::find(std::string_view name) const {
  std::lock_guard lock(mutex_);
  const auto it = entries_.find(name);
  return it == entries_.end() || it->second.state != State::Ready ? nullptr : it->second.clip;
}

// Builds a queued clip on the calling thread, or sleeps while another thread builds it. Null means
// an unknown name or a failed build.
std::shared_ptr<const AudioClip> ClipLibrary::wait(std::string_view name) {
  std::unique_lock lock(mutex_);
  const auto it = entries_.find(name);
  if (it == entries_.end()) return nullptr;
  Entry& e = it->second;
  if (e.state == State::Queued) {
    std::erase(queue_, &e);
    e.state = State::Building;
    // build() locks the mutex itself, so it has to be free here.
    lock.unlock();
    build(e);
    lock.lock();
  }
  changed_.wait(lock, [&] { return e.state != State::Building; });
  return e.state == State::Ready ? e.clip : nullptr;
}

void ClipLibrary::buildAll() {
  while (buildNext()) {
  }
  // The queue is empty by now, but workers may still be busy with entries they took earlier.
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] {
    return std::none_of(entries_.begin(), entries_.end(),
                        [](const auto& kv) { return kv.second.state == State::Building; });
  });
}

// Also true for a clip not built yet, so the answer can turn false later if its build fails.
bool ClipLibrary::has(std::string_view name) const {
  std::lock_guard lock(mutex_);
  const auto it = entries_.find(name);
  return it != entries_.end() && it->second.state != State::Failed;
}

bool ClipLibrary::pending(std::string_view name) const {
  std::lock_guard lock(mutex_);
  const auto it = entries_.find(name);
  return it != entries_.end() && (it->second.state == State::Queued || it->second.state == State::Building);
}

// The caller holds the mutex. With `first` the entry goes to the very front; otherwise it goes
// behind those already preferred and ahead of the rest. From A B C, prefer(C) gives C A B,
// prefer(B) then C B A, and prioritise(A) then A C B.
void ClipLibrary::requeue(std::string_view name, bool first) {
  const auto it = entries_.find(name);
  if (it == entries_.end() || it->second.state != State::Queued) return;
  Entry* e = &it->second;
  // Asking again keeps the place the entry already has.
  if (!first && e->preferred) return;
  std::erase(queue_, e);
  e->preferred = true;
  const auto at =
      first ? queue_.begin()
            : std::find_if(queue_.begin(), queue_.end(), [](const Entry* q) { return !q->preferred; });
  queue_.insert(at, e);
}

void ClipLibrary::prioritise(std::string_view name) {
  std::lock_guard lock(mutex_);
  requeue(name, true);
}

void ClipLibrary::prefer(std::string_view name) {
  std::lock_guard lock(mutex_);
  requeue(name, false);
}

// Returns true even when the build failed; false means that nothing was queued, though workers may
// still be building.
bool ClipLibrary::buildNext() {
  Entry* e = nullptr;
  {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return false;
    e = queue_.front();
    queue_.pop_front();
    e->state = State::Building;
  }
  build(*e);
  return true;
}

// Empties the list as it hands it over, so each problem is returned once.
std::vector<std::string> ClipLibrary::takeProblems() {
  std::lock_guard lock(mutex_);
  return std::exchange(problems_, {});
}

std::size_t ClipLibrary::size() const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(std::count_if(
      entries_.begin(), entries_.end(), [](const auto& kv) { return kv.second.state != State::Failed; }));
}

}  // namespace eng
