// The browser build's entry point: the game in the page's canvas, one frame per animation frame.

#include "engine/core/world.hpp"
#include "engine/platform/sdl/sdl_audio_output.hpp"
#include "engine/platform/sdl/sdl_backend.hpp"

#include <emscripten.h>

#include <cstdio>
#include <memory>

namespace {

struct App {
  std::unique_ptr<eng::SdlBackend> backend;
  std::unique_ptr<eng::SdlAudioOutput> audio;
  std::unique_ptr<eng::World> world;
};

App app;

void frame() { app.world->frame(); }

}  // namespace

int main() {
  std::string error;
  app.backend = eng::SdlBackend::open({}, error);
  if (!app.backend) {
    std::fprintf(stderr, "starwisp: %s\n", error.c_str());
    return 1;
  }
  app.audio = eng::SdlAudioOutput::open();
  app.backend->setAudioOutput(app.audio.get());
  app.world = std::make_unique<eng::World>(*app.backend, eng::WorldConfig{.contentDir = {}, .dataDir = "/data"});
  if (!app.world->loadSceneNow("Level1.1")) return 1;
  emscripten_set_main_loop(frame, 0, 1);
  return 0;
}
