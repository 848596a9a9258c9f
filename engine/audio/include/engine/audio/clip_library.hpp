#pragma once
// Every clip of a content folder's sounds/: NAME.json files are synthesised (see SoundSynth),
// NAME.wav files decoded. Loading only lists the folder and reads the files; the clips are built
// afterwards, so that start-up does not wait for a song's synthesis:
//   - OnDemand: a clip is built on the asking thread the first time wait() asks for it. Nothing
//     runs behind the frame's back, so a run on the frame clock stays deterministic.
//   - InBackground: worker threads build the clips, smallest file first, once startWorkers() is
//     called (the audio system does so after the first frame has been shown, so that the start does
//     not share the processor with synthesis); they run at a lower priority than the frame's thread.
//     prioritise() moves a clip to the front (the clips of the scene being loaded, a clip asked to
//     play). wait() on a clip that no worker has started builds it on the asking thread.
//   - Deferred: like InBackground where there are no threads: buildNext() builds one clip on the
//     calling thread (the audio system calls it once a frame).
// A file that cannot be read, or clashes with another one's name, is reported by load(); a file
// that cannot be built is reported through takeProblems() once its build has failed, with its name
// and what is wrong; the other clips load.
//
// Built clips are kept for the life of the process, keyed by the file's contents, so that the
// many worlds of a test run, or a reload of the same content, build each file once.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace eng {

class AudioClip;

class ClipLibrary {
 public:
  enum class Building { OnDemand, InBackground, Deferred };

  explicit ClipLibrary(Building building = Building::OnDemand);
  // Stops the builds under way (a song's synthesis stops within a note) and drops the queued ones.
  ~ClipLibrary();
  ClipLibrary(const ClipLibrary&) = delete;
  ClipLibrary& operator=(const ClipLibrary&) = delete;

  // Lists `folder` (a missing folder is an empty library). Problems go to `problems`, one line each.
  // Call once.
  void load(const std::string& folder, std::vector<std::string>& problems);
  // InBackground: the workers start on the clips still queued (once; nothing otherwise).
  void startWorkers();

  // The clip when it is built; null when it is not (yet), never waits.
  std::shared_ptr<const AudioClip> find(std::string_view name) const;
  // The clip, built now or waited for; null when there is no such clip or it cannot be built.
  std::shared_ptr<const AudioClip> wait(std::string_view name);
  // Builds every clip not built yet (on this thread and the workers) and waits for them all.
  void buildAll();
  // True while a file gives this clip and it has not failed to build.
  bool has(std::string_view name) const;
  // Whether the clip is still to be built (queued or being built).
  bool pending(std::string_view name) const;
  // The clip goes to the front of the queue: it is wanted now (InBackground, Deferred).
  void prioritise(std::string_view name);
  // The clip goes after the other preferred ones, before the rest: it will soon be wanted (the
  // clips of the scene being loaded, in the order the scene names them).
  void prefer(std::string_view name);
  // Builds the first queued clip on this thread; false when none was queued.
  bool buildNext();
  // Build failures since the last call, one line each, in the order they happened.
  std::vector<std::string> takeProblems();
  // Clips the folder gives, built or not, less those that failed to build.
  std::size_t size() const;
  Building building() const { return building_; }

  // A clip name is a file name without its extension, with no path in it.
  static bool validName(std::string_view name);

 private:
  enum class State { Queued, Building, Ready, Failed };
  struct Entry {
    std::string name, file, text;
    std::shared_ptr<const AudioClip> clip;
    State state = State::Queued;
    bool preferred = false;
  };
  // Moves a queued entry to the front, or after the preferred entries; the caller holds the lock.
  void requeue(std::string_view name, bool first);
  // Builds `e`, which the caller took off the queue and marked Building; takes the lock itself.
  void build(Entry& e);
  void work();

  Building building_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, Entry, std::less<>> entries_;
  std::deque<Entry*> queue_;
  std::vector<std::string> problems_;
  std::vector<std::thread> workers_;
  bool workersStarted_ = false;
  std::atomic<bool> stopping_ = false;
};

}  // namespace eng
