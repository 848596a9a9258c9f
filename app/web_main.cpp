// The browser build's entry point: reads the page's options, opens the lasting data folder
// (IndexedDB), then runs the game in the page's canvas, one step per animation frame of the browser.
// What the page's tests and benchmarks read is logged to the browser's console: "first frame at
// T ms" (T since the page started loading), "scene: NAME" at each scene change, "replay: finished
// at frame N" at the end of a replay, and with the page option bench=SCENE "bench SCENE: ..." with
// the frame cost of SCENE (bench/web_bench.py reads it).

#include "engine/core/world.hpp"
#include "engine/platform/page_options.hpp"
#include "engine/platform/replay_backend.hpp"
#include "engine/platform/sdl/sdl_audio_output.hpp"
#include "engine/platform/web/web_backend.hpp"
#include "engine/platform/web/web_storage.hpp"
#include "game/flow/GameIdentity.hpp"
#include "game/flow/LocalizationGame.hpp"

#include <cstdio>
#include <emscripten.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// As in the desktop build: the developer splash, the first-launch consent and then the main menu.
constexpr const char* kFirstScene = "Inicio";
// The player's lasting folder (IndexedDB), and the throwaway one a replay runs against.
constexpr const char* kDataFolder = "/data";
constexpr const char* kReplayDataFolder = "/replay-data";

struct App {
  eng::PageOptions options;
  std::unique_ptr<eng::WebBackend> web;
  std::unique_ptr<eng::SdlAudioOutput> audio;
  std::unique_ptr<eng::ReplayBackend> replay;
  std::unique_ptr<eng::World> world;
  std::string scene;
  bool firstFrameSaid = false;
  bool replayEndSaid = false;
  long benchFrames = 0;
  double benchDrawnMs = 0;
};

// The frame-cost measurement of bench=SCENE: frames drawn at the browser's pace after a warm-up
// that lets the opening release the player, then the same number run in a burst without drawing,
// each lasting 1/60 s as headless frames do (bench/gameplay_bench.cpp measures those natively).
constexpr long kBenchWarmup = 240;
constexpr long kBenchFrames = 600;

App* app = nullptr;

// clang-format off
EM_JS(void, showStatus, (const char* text), {
  document.getElementById("status").textContent = UTF8ToString(text);
});
// clang-format on

// Shows why the game cannot start where the player looks: on the page.
void stop(const std::string& message) {
  std::fprintf(stderr, "starwisp: %s\n", message.c_str());
  showStatus(message.c_str());
}

void benchFrame() {
  const double t0 = emscripten_get_now();
  app->world->frame();
  if (++app->benchFrames <= kBenchWarmup) return;
  app->benchDrawnMs += emscripten_get_now() - t0;
  if (app->benchFrames < kBenchWarmup + kBenchFrames) return;
  emscripten_cancel_main_loop();
  app->web->setPresenting(false);
  app->web->setFixedFrameSeconds(1.0 / 60.0);
  const double t1 = emscripten_get_now();
  for (long i = 0; i < kBenchFrames; ++i) app->world->frame();
  const double logicMs = emscripten_get_now() - t1;
  std::printf("bench %s: %ld frames, %.1f us per frame without drawing, %.1f us with drawing\n",
              app->scene.c_str(), kBenchFrames, logicMs * 1000.0 / kBenchFrames,
              app->benchDrawnMs * 1000.0 / kBenchFrames);
}

void frame() {
  // With steps > 1 only the last frame of the batch is drawn.
  const bool replaying = app->replay && !app->replay->finished();
  const int steps = replaying ? app->options.steps : 1;
  for (int i = 0; i < steps; ++i) {
    app->web->setPresenting(i == steps - 1);
    app->world->frame();
    if (app->world->sceneName() != app->scene) {
      app->scene = app->world->sceneName();
      std::printf("scene: %s\n", app->scene.c_str());
    }
    if (app->replay && app->replay->finished()) break;
  }
  if (!app->firstFrameSaid && app->web->framesDrawn() > 0) {
    app->firstFrameSaid = true;
    // The page's clock: milliseconds since it started loading.
    std::printf("first frame at %.0f ms\n", emscripten_get_now());
  }
  if (app->replay && app->replay->finished() && !app->replayEndSaid) {
    app->replayEndSaid = true;
    std::printf("replay: finished at frame %llu\n", static_cast<unsigned long long>(app->replay->frame()));
  }
}

void start(bool /*lasting*/) {
  eng::Backend* backend = app->web.get();
  if (!app->options.replay.empty()) {
    std::string error;
    auto data = eng::ReplayData::load(std::string(PROJECT_CONTENT_DIR) + "/replays/" + app->options.replay,
                                      identity::kReplayMagic, error);
    if (!data) return stop("page option replay: " + error);
    app->replay = std::make_unique<eng::ReplayBackend>(*backend, std::move(*data));
    backend = app->replay.get();
  }
  // Watching a replay or measuring never touches the player's own save and preferences.
  const bool throwaway = app->replay || !app->options.bench.empty();
  app->world = std::make_unique<eng::World>(
      *backend, eng::WorldConfig{.contentDir = {},
                                 .dataDir = throwaway ? kReplayDataFolder : kDataFolder,
                                 .applicationId = identity::kApplicationId,
                                 .dataFolderName = {}});
  // The interface texts, in English until a DataManager applies the language preference.
  if (!LocalizationGame::loadTable(app->world->contentDir())) return stop("cannot read the interface texts");
  LocalizationGame::setEnglish();
  std::string first = kFirstScene;
  if (!app->options.scene.empty()) first = app->options.scene;
  if (!app->options.bench.empty()) first = app->options.bench;
  if (!app->world->hasScene(first)) return stop("page option scene: no scene named \"" + first + "\"");
  if (!app->world->loadSceneNow(first)) return stop("cannot load the scene " + first);
  app->scene = app->world->sceneName();
  std::printf("scene: %s\n", app->scene.c_str());
  showStatus("");
  emscripten_set_main_loop(app->options.bench.empty() ? frame : benchFrame, 0, 0);
}

}  // namespace

int main(int argc, char** argv) {
  app = new App();  // lives as long as the page
  std::string error;
  std::vector<std::string> ignored;
  auto options = eng::parsePageOptions(std::vector<std::string>(argv + 1, argv + argc), error, &ignored);
  if (!options) {
    stop(error);
    return 0;
  }
  for (const std::string& key : ignored)
    std::printf("page option %s is not one of the game's; ignored\n", key.c_str());
  app->options = *options;

  app->web = eng::WebBackend::open(identity::kTitle, error);
  if (!app->web) {
    stop(error);
    return 0;
  }
  // lang= stands for the browser's language (a first launch stores it) and shows for the whole visit.
  if (!app->options.language.empty()) {
    app->web->setLanguage(app->options.language);
    LocalizationGame::forzarIdioma(app->options.language == "es" ? 1 : 0);
  }
  // Web Audio: the browser lets it sound from the first touch or click on the page.
  app->audio = eng::SdlAudioOutput::open();
  app->web->setAudioOutput(app->audio.get());
  eng::web::openLastingFolder(kDataFolder, start);
  return 0;
}
