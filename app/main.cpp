// The game executable: parses the command line, picks a backend and runs the frame loop.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/headless/headless_backend.hpp"
#include "engine/platform/launch_options.hpp"

namespace {
constexpr const char* kFirstScene = "Sample";
}

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = eng::parseLaunchOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "%s: %s\n%s", argv[0], error.c_str(), eng::launchUsage(argv[0]).c_str());
    return 2;
  }
  if (options->help) {
    std::printf("%s", eng::launchUsage(argv[0]).c_str());
    return 0;
  }

  eng::HeadlessBackend headless;
  if (!options->language.empty()) headless.setLanguage(options->language);
  eng::Backend& backend = headless;

  eng::World world(backend, {.contentDir = {}, .dataDir = options->dataDir});
  const std::string scene = options->scene.empty() ? kFirstScene : options->scene;
  if (!world.loadSceneNow(scene)) return 1;

  long frames = options->frames;
  if (frames < 0 && options->headless) frames = 600;
  for (long f = 0; frames < 0 || f < frames; ++f) {
    world.frame();
    if (backend.quitRequested()) break;
  }
  return 0;
}
