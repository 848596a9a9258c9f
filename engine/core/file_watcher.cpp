/*
 * Finds files that changed on disk by comparing stat results, and reports them once they have
 * settled. paths_, base_ and seen_ share their indexes: base_ holds the stamp a change is measured
 * against, seen_ the one from the latest check. The caller drives it by passing the time to poll.
 */
#include "engine/core/file_watcher.hpp"

#include <algorithm>
#include <sys/stat.h>

namespace eng {

namespace {
std::int64_t nanoseconds(const timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + static_cast<std::int64_t>(t.tv_nsec);
}
}  // namespace

FileWatcher::Stamp FileWatcher::stampOf(const std::string& path) {
  struct stat st {};
  // A failed stat gives the default stamp, so a file that appears or vanishes counts as changed.
  if (::stat(path.c_str(), &st) != 0) return {};
  return {.exists = true,
          .modified = nanoseconds(st.st_mtim),
          .statusChanged = nanoseconds(st.st_ctim),
          .size = static_cast<std::int64_t>(st.st_size),
          .inode = static_cast<std::uint64_t>(st.st_ino)};
}

void FileWatcher::watch(std::vector<std::string> paths, Clock::time_point now) {
  std::vector<std::string> newPaths;
  std::vector<Stamp> newBase, newSeen;
  for (std::string& p : paths) {
    if (std::find(newPaths.begin(), newPaths.end(), p) != newPaths.end()) continue;
    const auto old = std::find(paths_.begin(), paths_.end(), p);
    // A path that stays on the list keeps its stamps, so a change not yet reported survives the
    // new list.
    if (old != paths_.end()) {
      newBase.push_back(base_[old - paths_.begin()]);
      newSeen.push_back(seen_[old - paths_.begin()]);
    } else {
      newBase.push_back(stampOf(p));
      newSeen.push_back(newBase.back());
    }
    newPaths.push_back(std::move(p));
  }
  if (paths_.empty()) nextCheck_ = now + interval_;
  paths_ = std::move(newPaths);
  base_ = std::move(newBase);
  seen_ = std::move(newSeen);
}

std::vector<std::string> FileWatcher::poll(Clock::time_point now) {
  if (now < nextCheck_) return {};
  nextCheck_ = now + interval_;
  ++checks_;
  // A write found at check 2 sets moving_; if check 3 finds every stamp unchanged, it is reported
  // there. Movement in one file holds back the reports for all.
  bool moved = false;
  for (std::size_t i = 0; i < paths_.size(); ++i) {
    const Stamp s = stampOf(paths_[i]);
    if (s != seen_[i]) {
      seen_[i] = s;
      moved = true;
    }
  }
  // Report only what has held still since the check before.
  const bool settled = !moved && moving_;
  moving_ = moved;
  if (!settled) return {};
  std::vector<std::string> changed;
  for (std::size_t i = 0; i < paths_.size(); ++i)
    if (seen_[i] != base_[i]) {
      changed.push_back(paths_[i]);
      base_[i] = seen_[i];
    }
  return changed;
}

}  // namespace eng
