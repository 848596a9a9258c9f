/*
 * Turns the command line into one LaunchOptions in a single pass, then refuses options that clash.
 * An option that takes a value uses up the argument after it, so "--lang=en" counts as unknown. A
 * repeated option keeps its last value. The first problem met ends the parse with a message and no
 * options, even when --help came before it.
 */
#include "engine/platform/launch_options.hpp"

#include <charconv>

namespace eng {

std::optional<LaunchOptions> parseLaunchOptions(const std::vector<std::string>& args, std::string& error) {
  LaunchOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Shares i with the loop: for {"--frames", "60"} it reads args[1] and leaves i at 1, so the
    // loop's own step then moves past the value.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--watch") {
      o.watch = true;
    } else if (a == "--scene") {
      if (!value(o.scene)) return std::nullopt;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return std::nullopt;
    } else if (a == "--record") {
      if (!value(o.record)) return std::nullopt;
    } else if (a == "--replay") {
      if (!value(o.replay)) return std::nullopt;
    } else if (a == "--lang") {
      if (!value(o.language)) return std::nullopt;
      if (o.language != "en" && o.language != "es") {
        error = "--lang takes en or es, got \"" + o.language + "\"";
        return std::nullopt;
      }
    } else if (a == "--frames") {
      std::string n;
      if (!value(n)) return std::nullopt;
      long v = 0;
      auto [p, ec] = std::from_chars(n.data(), n.data() + n.size(), v);
      // Parsing stops at the first character that is no digit, so "12x" leaves p short of the end
      // and is refused, as is a number too big for a long. 0 passes, but -1, the run-until-quit
      // default, cannot be typed.
      if (ec != std::errc() || p != n.data() + n.size() || v < 0) {
        error = "--frames takes a whole number of frames, got \"" + n + "\"";
        return std::nullopt;
      }
      o.frames = v;
    } else {
      error = "unknown option \"" + a + "\"";
      return std::nullopt;
    }
  }
  // Checked after the loop, so the order of the options does not matter.
  if (!o.record.empty() && !o.replay.empty()) {
    error = "--record and --replay cannot be used together";
    return std::nullopt;
  }
  // A reload restarts the scene under the recording, which would then no longer play as recorded.
  if (o.watch && (!o.record.empty() || !o.replay.empty())) {
    // Just one of the two can be set here, since the pair was refused above.
    error = std::string("--watch cannot be used with ") + (o.record.empty() ? "--replay" : "--record") +
            ": a reload restarts the scene, and the recording would not play out as it ran";
    return std::nullopt;
  }
  return o;
}

std::string launchUsage(const std::string& program) {
  return "usage: " + program +
         " [options]\n"
         "  --scene NAME       start at the scene NAME instead of the first one\n"
         "  --data-dir DIR     keep preferences and the save file in DIR\n"
         "  --headless         run without a window or sound\n"
         "  --frames N         stop after N frames\n"
         "  --screenshot FILE  write the last drawn frame to FILE as PNG\n"
         "  --record FILE      record the pointer to FILE\n"
         "  --replay FILE      play the pointer back from FILE\n"
         "  --lang en|es       use this language instead of the system's\n"
         "  --watch            reload the running scene when its file, or a prefab or animation it\n"
         "                     uses, changes (for editing levels; not with --record or --replay)\n"
         "  --help             show this text\n";
}

}  // namespace eng
