#pragma once
// The game's command line.

#include <optional>
#include <string>
#include <vector>

namespace eng {

struct LaunchOptions {
  std::string scene;       // --scene NAME: start here instead of the first scene
  std::string dataDir;     // --data-dir DIR
  bool headless = false;   // --headless
  long frames = -1;        // --frames N: stop after N frames (-1: run until quit)
  std::string screenshot;  // --screenshot FILE: write the last drawn frame as PNG
  std::string record;      // --record FILE: write the pointer events of the run
  std::string replay;      // --replay FILE: play recorded pointer events back
  std::string language;    // --lang en|es: overrides the system language
  bool watch = false;      // --watch: reload the running scene when its files change
  bool help = false;       // --help
};

// Parses argv[1..]; on a bad command line returns nothing and sets `error` to what is wrong.
std::optional<LaunchOptions> parseLaunchOptions(const std::vector<std::string>& args, std::string& error);
std::string launchUsage(const std::string& program);

}  // namespace eng
