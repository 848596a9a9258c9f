/*
 * Turns a recording into line-based text and back. The text has a header, settings, then lines
 * that start with a frame number and hold a pointer change or a frame time. Writing merges the two
 * lists by frame and reading splits them again, so both must already be in frame order when
 * written. Parsing stops at the first bad line and reports its number, to which loading adds the
 * path.
 */
#include "engine/platform/replay_file.hpp"

#include "engine/core/files.hpp"
#include "engine/core/number_chars.hpp"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace eng {
namespace {

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Succeeds only when the whole word is a number, so "12px" fails even though it starts with one.
// Infinities and NaN are refused too, which the range checks on positions would otherwise not
// catch.
template <class T>
bool number(const std::string& s, T& out) {
  auto [p, ec] = fromChars(s.data(), s.data() + s.size(), out);
  if (ec != std::errc() || p != s.data() + s.size()) return false;
  if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
  return true;
}

// 17 significant digits are enough for a double to read back as exactly the same value; 0.1 is
// written as 0.10000000000000001.
std::string formatNumber(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

}  // namespace

std::string ReplayData::serialize(std::string_view magic) const {
  std::string out = std::string(magic) + " 1\n";
  out += "screen " + std::to_string(screenWidth) + " " + std::to_string(screenHeight) + "\n";
  out += "frame-seconds " + formatNumber(frameSeconds) + "\n";
  std::size_t t = 0;
  // `t` carries on between calls, so each time is written once. With times at frames 1, 2 and 5
  // and one event at frame 2, the order is 1, 2, the event, then 5 from the last flush.
  auto flushTimes = [&](std::uint64_t upTo) {
    for (; t < frameTimes.size() && frameTimes[t].frame <= upTo; ++t)
      out += std::to_string(frameTimes[t].frame) + " dt " + formatNumber(frameTimes[t].seconds) + "\n";
  };
  for (const ReplayEvent& e : events) {
    flushTimes(e.frame);
    out += std::to_string(e.frame) + (e.down ? " down " : " up ") + formatNumber(e.position.x) + " " +
           formatNumber(e.position.y) + "\n";
  }
  flushTimes(UINT64_MAX);
  if (endFrame > 0) out += "end " + std::to_string(endFrame) + "\n";
  return out;
}

std::optional<ReplayData> ReplayData::parse(const std::string& text, std::string_view magic,
                                            std::string& error) {
  ReplayData data;
  const std::string expectedHeader = "expected the header \"" + std::string(magic) + " 1\"";
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  bool header = false;
  // Shared by events and frame times, so the two kinds must be in order together, not just each on
  // its own.
  std::uint64_t lastFrame = 0;
  auto bad = [&](const std::string& what) {
    error = "line " + std::to_string(lineNo) + ": " + what;
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto w = words(line);
    // Skipped lines still count in lineNo, and may come before the header.
    if (w.empty() || w[0][0] == '#') continue;
    if (!header) {
      if (w.size() != 2 || w[0] != magic) return bad(expectedHeader);
      if (w[1] != "1") return bad("this game reads replay version 1, got \"" + w[1] + "\"");
      header = true;
      continue;
    }
    if (w[0] == "screen") {
      if (w.size() != 3 || !number(w[1], data.screenWidth) || !number(w[2], data.screenHeight) ||
          data.screenWidth <= 0 || data.screenHeight <= 0)
        return bad("expected \"screen WIDTH HEIGHT\" in whole pixels");
      continue;
    }
    if (w[0] == "frame-seconds") {
      if (w.size() != 2 || !number(w[1], data.frameSeconds) || data.frameSeconds <= 0 ||
          data.frameSeconds > 1)
        return bad("expected \"frame-seconds S\" with 0 < S <= 1");
      continue;
    }
    if (w[0] == "end") {
      if (w.size() != 2 || !number(w[1], data.endFrame) || data.endFrame < lastFrame)
        return bad("expected \"end FRAME\" with FRAME not before the last event");
      continue;
    }
    std::uint64_t frame = 0;
    if (!number(w[0], frame) || frame == 0)
      return bad("expected a frame number from 1, got \"" + w[0] + "\"");
    // Equal frames pass, so a time and several events can share one. ReplayBackend only moves
    // forward through each list, so an event out of order would wait behind a later one.
    if (frame < lastFrame) return bad("frame " + w[0] + " comes after frame " + std::to_string(lastFrame));
    if (data.endFrame > 0) return bad("nothing may follow \"end\"");
    if (w.size() == 3 && w[1] == "dt") {
      ReplayFrameTime ft{frame, 0};
      if (!number(w[2], ft.seconds) || ft.seconds <= 0 || ft.seconds > 1)
        return bad("expected \"FRAME dt S\" with 0 < S <= 1");
      data.frameTimes.push_back(ft);
    } else if (w.size() == 4 && (w[1] == "down" || w[1] == "up")) {
      ReplayEvent e{frame, w[1] == "down", {}};
      if (!number(w[2], e.position.x) || !number(w[3], e.position.y))
        return bad("expected \"FRAME down|up X Y\" with numbers for X and Y");
      data.events.push_back(e);
    } else {
      return bad("expected \"FRAME down|up X Y\", \"FRAME dt S\" or \"end FRAME\"");
    }
    lastFrame = frame;
  }
  if (!header) {
    lineNo = std::max(lineNo, 1);
    return bad(expectedHeader);
  }
  return data;
}

std::optional<ReplayData> ReplayData::load(const std::string& path, std::string_view magic,
                                           std::string& error) {
  std::string why;
  const auto text = files::readAll(path, kMaxFileBytes, &why);
  if (!text) {
    error = path + " " + why;
    return std::nullopt;
  }
  auto data = parse(*text, magic, error);
  if (!data) error = path + ": " + error;
  return data;
}

}  // namespace eng
