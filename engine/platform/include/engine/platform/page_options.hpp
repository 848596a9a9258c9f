#pragma once
// The options of the browser build's page, from its address (index.html?replay=world1.replay&steps=8):
//   scene=NAME   start at the scene NAME instead of the first one
//   replay=NAME  play the pointer back from content/replays/NAME (a plain file name), against a
//                data folder of its own that the page forgets: the player's save stays as it is
//   steps=N      run N frames of the game per animation frame of the browser, 1 to 16 (for
//                watching or testing a long replay faster than real time)
//   lang=en|es   use this language instead of the browser's
//   bench=SCENE  measure the frame cost of the scene SCENE instead of playing (bench/web_bench.py)
// The page hands them over as "key=value" texts. Keys it does not know (a link's tracking tags)
// are ignored and listed in `ignored`; a bad value of a known key is an error.

#include <optional>
#include <string>
#include <vector>

namespace eng {

struct PageOptions {
  std::string scene;   // a scene name, or empty
  std::string replay;  // a file name in content/replays/, or empty
  int steps = 1;
  std::string language;
  std::string bench;  // a scene name, or empty
};

// What a bad option's value should have been, for the page to say so in the player's language.
enum class PageOptionExpected { ReplayFile, Steps, SceneName, Language };

struct PageOptionProblem {
  std::string key, value;
  PageOptionExpected expected = PageOptionExpected::SceneName;
};

// The options, or nothing with `error` naming the first bad option and what it expected (in
// English, for the log) and `problem`, when given, saying the same in parts.
std::optional<PageOptions> parsePageOptions(const std::vector<std::string>& args, std::string& error,
                                            std::vector<std::string>* ignored = nullptr,
                                            PageOptionProblem* problem = nullptr);

}  // namespace eng
