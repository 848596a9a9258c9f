#pragma once
// Plain log lines to stderr. Tests install a sink to capture what was said.

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void write(LogLevel level, std::string_view message);
  // Replaces where lines go; an empty sink restores stderr. Returns the previous sink.
  static Sink setSink(Sink sink);
  // Also appends every line to this file (empty: none).
  static void setFile(const std::string& path);
};

namespace detail {
template <class... Args>
std::string concat(Args&&... args) {
  std::ostringstream out;
  (out << ... << std::forward<Args>(args));
  return out.str();
}
}  // namespace detail

template <class... Args>
void logInfo(Args&&... args) {
  Log::write(LogLevel::Info, detail::concat(std::forward<Args>(args)...));
}
template <class... Args>
void logWarning(Args&&... args) {
  Log::write(LogLevel::Warning, detail::concat(std::forward<Args>(args)...));
}
template <class... Args>
void logError(Args&&... args) {
  Log::write(LogLevel::Error, detail::concat(std::forward<Args>(args)...));
}

}  // namespace eng
