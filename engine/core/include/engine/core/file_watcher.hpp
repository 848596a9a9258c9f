#pragma once
// Watches a few files for changes by polling their state (modification and status-change times,
// size, inode, whether they exist) at a low rate: what the live reload of a scene needs, on any
// platform with files, with no thread and no system-specific notification.
//
// poll() costs a comparison of clocks between checks; a check reads the state of every watched
// file (one stat each). A change is reported once the files have held still for a whole interval,
// so that a file caught in the middle of a write (an editor writing it in pieces, or deleting and
// making it again) is read when it is whole; a file that keeps changing is reported when it stops.
// A file that is missing is watched for its return.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class FileWatcher {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration kDefaultInterval = std::chrono::milliseconds(250);

  explicit FileWatcher(Clock::duration interval = kDefaultInterval) : interval_(interval) {}

  // Watches these files from now on (the order is kept, repeats dropped). A file watched already
  // keeps what its changes are measured against, so that a change made while the caller was busy
  // is not lost; for a new one that is its state now.
  void watch(std::vector<std::string> paths, Clock::time_point now);
  const std::vector<std::string>& paths() const { return paths_; }

  // Checks the files when an interval has passed since the last check. Returns the files that
  // changed, once they have held still for an interval (the others are not in it); empty
  // otherwise. What is returned becomes the new base: a file is reported again only when it
  // changes again.
  std::vector<std::string> poll(Clock::time_point now);

  Clock::duration interval() const { return interval_; }
  // Checks made so far (each one reads the state of every file).
  std::uint64_t checks() const { return checks_; }

 private:
  struct Stamp {
    bool exists = false;
    std::int64_t modified = 0, statusChanged = 0;  // nanoseconds since the epoch
    std::int64_t size = 0;
    std::uint64_t inode = 0;
    bool operator==(const Stamp&) const = default;
  };
  static Stamp stampOf(const std::string& path);

  Clock::duration interval_;
  Clock::time_point nextCheck_{};
  std::vector<std::string> paths_;
  std::vector<Stamp> base_;  // as last reported (or as they were when watched)
  std::vector<Stamp> seen_;  // at the last check
  bool moving_ = false;      // the last check saw something change since the one before
  std::uint64_t checks_ = 0;
};

}  // namespace eng
