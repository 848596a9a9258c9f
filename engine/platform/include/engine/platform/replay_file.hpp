#pragma once
// Recorded pointer input, frame by frame: what --record writes and --replay plays back.
//
//   MAGIC 1                the program's own word for its replays, then the format's version
//   screen 1080 1920
//   frame-seconds 0.016666666666666666
//   12 down 540 700        from frame 12 on the pointer is down at (540, 700)
//   30 up 560 820          ... and from frame 30 on it is up
//   31 dt 0.0172           frame 31 lasted 0.0172 s instead of frame-seconds (window recordings)
//   end 600                the run lasted 600 frames
//
// Frames count from 1 (the first frame of the run). Positions are window pixels with the
// origin at the bottom left. A line is written only when the pointer changes, so a state holds
// until the next line. Lines starting with '#' are comments.

#include "engine/math/math.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct ReplayEvent {
  std::uint64_t frame = 0;
  bool down = false;
  Vec2 position;
};

struct ReplayFrameTime {
  std::uint64_t frame = 0;
  double seconds = 0;
};

struct ReplayData {
  // The biggest replay file that is read: some two hours of a window recording (the whole game's
  // replay is 0.4 MiB).
  static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

  int screenWidth = 1080;
  int screenHeight = 1920;
  double frameSeconds = 1.0 / 60.0;
  std::vector<ReplayEvent> events;          // by frame, ascending
  std::vector<ReplayFrameTime> frameTimes;  // frames whose length differs from frameSeconds
  std::uint64_t endFrame = 0;               // 0: unknown

  // `magic` is the first word of the file: the program that records and plays replays names it.
  std::string serialize(std::string_view magic) const;
  // Nothing on malformed text or a file of another magic; `error` then names the line and what is
  // wrong with it.
  static std::optional<ReplayData> parse(const std::string& text, std::string_view magic, std::string& error);
  // Reads and parses a file; `error` names the file.
  static std::optional<ReplayData> load(const std::string& path, std::string_view magic, std::string& error);
};

}  // namespace eng
