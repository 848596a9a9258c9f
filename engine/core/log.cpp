/*
 * Writes each line to the log file, if one is open, and then to the sink or, without one, to
 * stderr.
 */
#include "engine/core/log.hpp"

#include <cstdio>
#include <fstream>
#include <mutex>

namespace eng {
namespace {
Log::Sink& sink() {
  static Log::Sink s;
  return s;
}
std::ofstream& file() {
  static std::ofstream f;
  return f;
}
const char* prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "";
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Error:
      return "error: ";
  }
  return "";
}
}  // namespace

void Log::write(LogLevel level, std::string_view message) {
  // A worker (a sound device opening behind the first frames) may log while the frame does.
  static std::recursive_mutex mutex;
  // The mutex is recursive so that a sink may itself log without blocking its own thread.
  std::lock_guard lock(mutex);
  if (file().is_open()) file() << prefix(level) << message << '\n' << std::flush;
  if (sink()) {
    // The sink gets the bare message and the level, without the prefix.
    sink()(level, message);
    return;
  }
  std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(message.size()), message.data());
}

Log::Sink Log::setSink(Sink s) {
  Sink old = std::move(sink());
  sink() = std::move(s);
  return old;
}

void Log::setFile(const std::string& path) {
  // Opening a stream that is already open fails, so the old file is closed first.
  file().close();
  if (!path.empty()) file().open(path, std::ios::app);
}

}  // namespace eng
