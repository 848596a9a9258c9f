// The browser build's entry point: reads the page's options, opens the lasting data folder
// (IndexedDB), then runs the game in the page's canvas, one step per animation frame of the browser.
// The page around it is app/web/shell.js: while the page is hidden or another tab plays, no frame
// runs; leaving the page pauses the level at once. What stops the game (a bad page option), a
// refused save and another tab taking over are said on the page, in the game's language.
// What the page's tests and benchmarks read is logged to the browser's console: "first frame at
// T ms" (T since the page started loading), "scene: NAME" at each scene change, "replay: finished
// at frame N" at the end of a replay, and with the page option bench=SCENE "bench SCENE: ..." with
// the frame cost of SCENE (bench/web_bench.py reads it). Module.gameState() gives the state a test
// looks at (scene, pause, stopwatch, the wisp, the world's attempts), read without touching anything.

#include "engine/core/files.hpp"
#include "engine/core/object.hpp"
#include "engine/core/preferences.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/backing_store.hpp"
#include "engine/platform/frame_loop.hpp"
#include "engine/platform/page_options.hpp"
#include "engine/platform/replay_backend.hpp"
#include "engine/platform/sdl/sdl_audio_output.hpp"
#include "engine/platform/web/web_backend.hpp"
#include "engine/platform/web/web_page.hpp"
#include "engine/platform/web/web_storage.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect.hpp"
#include "game/flow/CheckPause.hpp"
#include "game/flow/DataManager.hpp"
#include "game/flow/GameIdentity.hpp"
#include "game/flow/LocalizationGame.hpp"
#include "game/hud/TiempoLevelController.hpp"
#include "game/player/PlayerController.hpp"

#include <cstddef>
#include <cstdio>
#include <emscripten.h>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// As in the desktop build: the developer splash, the first-launch consent and then the main menu.
constexpr const char* kFirstScene = "Inicio";
// The player's lasting folder (IndexedDB), and the throwaway one a replay runs against.
constexpr const char* kDataFolder = "/data";
constexpr const char* kReplayDataFolder = "/replay-data";

struct App {
  eng::PageOptions options;
  std::string optionsError;  // for the log
  std::optional<eng::PageOptionProblem> badOption;
  std::unique_ptr<eng::WebBackend> web;
  std::unique_ptr<eng::SdlAudioOutput> audio;
  std::unique_ptr<eng::ReplayBackend> replay;
  eng::Backend* backend = nullptr;  // what the frames run on: the page, or the replay over it
  std::unique_ptr<eng::World> world;
  std::string scene;
  bool lasting = false;
  bool away = false;
  bool inFrame = false;
  bool takeOverShown = false;
  bool firstFrameSaid = false;
  bool replayEndSaid = false;
  bool dashSeen = false;
  long dashes = 0;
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
EM_JS(void, exposeState, (), {
  Module.gameState = () => JSON.parse(UTF8ToString(_starwisp_state()));
  Module.gameWhere = (name) => {
    const at = JSON.parse(UTF8ToString(withStackSave(() => _starwisp_where(allocateUTF8OnStack(name)))));
    if (!at) return null;
    const box = Module.canvas.getBoundingClientRect();
    return [box.left + at[0] * box.width / Module.canvas.width, box.top + at[1] * box.height / Module.canvas.height];
  };
});
// clang-format on

// A text of the game with {0}, {1}... replaced by `values`.
std::string fill(std::string text, std::initializer_list<std::string> values) {
  int i = 0;
  for (const std::string& v : values) {
    const std::string mark = "{" + std::to_string(i++) + "}";
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + v.size()))
      text.replace(at, mark.size(), v);
  }
  return text;
}

// The language of what the page says before a level could show it: the lang option, else the one
// the player chose (stored once the first launch has run), else the browser's.
void applyPageLanguage() {
  int language = app->web->systemLanguage() == "es" ? 1 : 0;
  if (!app->options.language.empty()) {
    language = app->options.language == "es" ? 1 : 0;
  } else {
    const eng::Preferences stored(std::string(kDataFolder) + "/preferences.json");
    if (stored.getInt("primeraVez") == 1) language = stored.getInt("idioma") == 1 ? 1 : 0;
  }
  if (language == 1)
    LocalizationGame::setSpanish();
  else
    LocalizationGame::setEnglish();
}

// Says why the game cannot start where the player looks: on the page (and in the log).
void stop(const std::string& message, const std::string& detail = {}) {
  std::fprintf(stderr, "starwisp: %s\n", (detail.empty() ? message : detail).c_str());
  eng::web::showMessage(message);
}

std::string badOptionMessage(const eng::PageOptionProblem& p) {
  using L = LocalizationGame;
  using E = eng::PageOptionExpected;
  // What each kind of option expects, said in the page's language (the texts follow it).
  static const std::pair<E, const std::string*> kExpected[] = {
      {E::ReplayFile, &L::esperadoRepeticion},
      {E::Steps, &L::esperadoPasos},
      {E::SceneName, &L::esperadoEscena},
      {E::Language, &L::esperadoIdioma},
  };
  static_assert(std::size(kExpected) == static_cast<std::size_t>(E::Language) + 1, "one row for each kind");
  const std::string* expected = &L::esperadoEscena;
  for (const auto& [kind, text] : kExpected)
    if (kind == p.expected) expected = text;
  return fill(L::errorOpcionPagina, {p.key + "=\"" + p.value + "\"", *expected});
}

void benchFrame() {
  const double t0 = emscripten_get_now();
  eng::runFrame(*app->backend, *app->world);
  if (++app->benchFrames <= kBenchWarmup) return;
  app->benchDrawnMs += emscripten_get_now() - t0;
  if (app->benchFrames < kBenchWarmup + kBenchFrames) return;
  emscripten_cancel_main_loop();
  app->web->setPresenting(false);
  app->web->setFixedFrameSeconds(1.0 / 60.0);
  const double t1 = emscripten_get_now();
  for (long i = 0; i < kBenchFrames; ++i) eng::runFrame(*app->backend, *app->world);
  const double logicMs = emscripten_get_now() - t1;
  std::printf("bench %s: %ld frames, %.1f us per frame without drawing, %.1f us with drawing\n",
              app->scene.c_str(), kBenchFrames, logicMs * 1000.0 / kBenchFrames,
              app->benchDrawnMs * 1000.0 / kBenchFrames);
}

void watchPlayer() {
  const PlayerController* player = app->world->findByType<PlayerController>();
  const bool dash = player && player->DevuelveDash();
  if (dash && !app->dashSeen) ++app->dashes;
  app->dashSeen = dash;
}

void frame() {
  // Hidden, or another tab plays: nothing moves, and the first frame back lasts a usual frame.
  if (eng::web::pageAway()) {
    app->away = true;
    return;
  }
  if (app->away) {
    app->away = false;
    app->web->restartClock();
  }
  // With steps > 1 only the last frame of the batch is drawn.
  const bool replaying = app->replay && !app->replay->finished();
  const int steps = replaying ? app->options.steps : 1;
  app->inFrame = true;
  for (int i = 0; i < steps; ++i) {
    app->web->setPresenting(i == steps - 1);
    eng::runFrame(*app->backend, *app->world);
    watchPlayer();
    if (app->world->sceneName() != app->scene) {
      app->scene = app->world->sceneName();
      std::printf("scene: %s\n", app->scene.c_str());
    }
    if (app->replay && app->replay->finished()) break;
  }
  app->inFrame = false;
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

// The page is being left: one frame that lasts no time carries the focus loss, so the level's pause
// is up (and its stopwatch stopped) before the page goes; a replay leaves focus losses out.
void pageLeft() {
  if (!app || !app->world || app->replay || !app->options.bench.empty()) return;
  app->web->leavePage();
  if (app->inFrame) return;  // left from inside a frame (an address opened): the next frame pauses
  eng::runFrame(*app->backend, *app->world);
  app->web->restartClock();
}

void tabReplaced() {
  if (!app || app->takeOverShown) return;
  app->takeOverShown = true;
  eng::web::showTakeOver(LocalizationGame::avisoOtraPestana);
}

void stored(bool ok) {
  if (ok)
    eng::web::hideNotice();
  else
    eng::web::showNotice(LocalizationGame::avisoGuardadoRechazado);
}

void start(bool lasting) {
  app->lasting = lasting;
  applyPageLanguage();
  if (app->badOption) return stop(badOptionMessage(*app->badOption), app->optionsError);
  eng::Backend* backend = app->web.get();
  if (!app->options.replay.empty()) {
    const std::string path = std::string(PROJECT_CONTENT_DIR) + "/replays/" + app->options.replay;
    std::string error;
    if (!eng::files::exists(path))
      return stop(fill(LocalizationGame::errorRepeticionFalta, {app->options.replay}),
                  "page option replay: no file " + path);
    auto data = eng::ReplayData::load(path, identity::kReplayMagic, error);
    if (!data)
      return stop(fill(LocalizationGame::errorRepeticionDanada, {app->options.replay}),
                  "page option replay: " + error);
    // Played on a screen of the size it was recorded on, whatever the page's, and scaled to fit:
    // its touches are screen pixels.
    std::string why;
    if (!app->web->showAtSize(data->screenWidth, data->screenHeight, why)) {
      const std::string size = std::to_string(data->screenWidth) + " x " + std::to_string(data->screenHeight);
      std::fprintf(stderr, "starwisp: page option replay: cannot play at %s: %s\n", size.c_str(),
                   why.c_str());
      eng::web::showNotice(fill(LocalizationGame::avisoRepeticionTamano, {size, why}));
    }
    app->replay = std::make_unique<eng::ReplayBackend>(*backend, std::move(*data));
    backend = app->replay.get();
  }
  app->backend = backend;
  // Watching a replay or measuring never touches the player's own save and preferences.
  const bool throwaway = app->replay || !app->options.bench.empty();
  app->world = std::make_unique<eng::World>(
      *backend, eng::WorldConfig{.contentDir = {},
                                 .dataDir = throwaway ? kReplayDataFolder : kDataFolder,
                                 .applicationId = identity::kApplicationId,
                                 .dataFolderName = {}});
  std::string first = kFirstScene;
  if (!app->options.scene.empty()) first = app->options.scene;
  if (!app->options.bench.empty()) first = app->options.bench;
  if (!app->world->hasScene(first))
    return stop(fill(LocalizationGame::errorEscena, {first}),
                "page option scene: no scene named \"" + first + "\"");
  // The interface texts start in English until a DataManager applies the language preference.
  LocalizationGame::setEnglish();
  if (!app->world->loadSceneNow(first)) return stop("cannot load the scene " + first);
  // After the scene's DataManager has applied the player's language.
  if (!lasting && !throwaway) eng::web::showNotice(LocalizationGame::avisoSinGuardado);
  app->scene = app->world->sceneName();
  std::printf("scene: %s\n", app->scene.c_str());
  eng::web::onPageLeft(pageLeft);
  eng::web::onTabReplaced(tabReplaced);
  eng::web::onStored(stored);
  // Another tab may have taken over while this one was loading.
  if (EM_ASM_INT({ return Module.storageStopped ? 1 : 0; })) tabReplaced();
  emscripten_set_main_loop(app->options.bench.empty() ? frame : benchFrame, 0, 0);
}

std::string jsonText(const std::string& s) {
  std::string out = "\"";
  for (const char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) >= 0x20) out += c;
  }
  return out + "\"";
}

}  // namespace

extern "C" double starwisp_backing_scale(double cssWidth, double cssHeight, double devicePixelRatio);
extern "C" const char* starwisp_state();
extern "C" const char* starwisp_where(const char* name);

// Canvas pixels per CSS pixel (app/web/library_backing_store.js asks, for SDL): enough for the
// game's area to be as high as its UI's reference picture.
extern "C" EMSCRIPTEN_KEEPALIVE double starwisp_backing_scale(double cssWidth, double cssHeight,
                                                              double devicePixelRatio) {
  return eng::backingScale(cssWidth, cssHeight, devicePixelRatio, eng::Canvas::kReferenceResolution.y);
}

// What a test looks at, as JSON; reading it changes nothing.
extern "C" EMSCRIPTEN_KEEPALIVE const char* starwisp_state() {
  static std::string out;
  if (!app || !app->world) return "null";
  eng::World& w = *app->world;
  const CheckPause* pause = CheckPause::instance();
  const TiempoLevelController* clock = w.findByType<TiempoLevelController>();
  const PlayerController* player = w.findByType<PlayerController>();
  const DataManager* data = w.findByType<DataManager>();
  out = "{\"scene\":" + jsonText(w.sceneName()) +
        ",\"paused\":" + (pause && pause->juegoPausado ? "true" : "false") +
        ",\"pausePanel\":" + (w.findByName("BotonPausaResume") ? "true" : "false") +
        ",\"stopwatch\":" + (clock ? jsonText(clock->DevuelveTiempoFormatoReloj()) : "null") +
        ",\"screen\":[" + std::to_string(w.frameWidth()) + "," + std::to_string(w.frameHeight()) + "]" +
        ",\"dashes\":" + std::to_string(app->dashes) + ",\"lasting\":" + (app->lasting ? "true" : "false") +
        ",\"attempts\":" + (data ? std::to_string(data->DevuelveIntentos()) : "null");
  if (player) {
    const eng::Vec3 at = player->object().position();
    out += ",\"player\":[" + std::to_string(at.x) + "," + std::to_string(at.y) + "]";
  }
  out += "}";
  return out.c_str();
}

// Where the named active interface element is, for a test's tap: its centre in page (CSS) pixels.
extern "C" EMSCRIPTEN_KEEPALIVE const char* starwisp_where(const char* name) {
  static std::string out;
  const eng::Object* o = app && app->world ? app->world->findByName(name) : nullptr;
  const eng::Rect* rect = o ? o->getBehaviour<eng::Rect>() : nullptr;
  if (!rect) return "null";
  const eng::Vec2 c = rect->screenRect().center();
  out = "[" + std::to_string(c.x) + "," + std::to_string(app->world->frameHeight() - c.y) + "]";
  return out.c_str();
}

int main(int argc, char** argv) {
  app = new App();  // lives as long as the page
  exposeState();
  std::string error;
  app->web = eng::WebBackend::open(identity::kTitle, error);
  if (!app->web) {
    stop(error);
    return 0;
  }
  // The texts of the page's messages; a DataManager applies the player's language once a scene opens.
  if (!LocalizationGame::loadTable(PROJECT_CONTENT_DIR)) {
    stop("cannot read the interface texts");
    return 0;
  }
  std::vector<std::string> ignored;
  eng::PageOptionProblem problem;
  auto options =
      eng::parsePageOptions(std::vector<std::string>(argv + 1, argv + argc), error, &ignored, &problem);
  if (options) {
    app->options = *options;
  } else {
    // Said once the stored language is known, in start(); in the language asked for, if it was.
    app->badOption = problem;
    app->optionsError = error;
    for (int i = 1; i < argc; ++i)
      if (std::string(argv[i]) == "lang=es" || std::string(argv[i]) == "lang=en")
        app->options.language = argv[i] + 5;
  }
  for (const std::string& key : ignored)
    std::printf("page option %s is not one of the game's; ignored\n", key.c_str());

  // lang= stands for the browser's language (a first launch stores it) and shows for the whole visit.
  if (!app->options.language.empty()) {
    app->web->setLanguage(app->options.language);
    LocalizationGame::forzarIdioma(app->options.language == "es" ? 1 : 0);
  }
  // Web Audio: the page starts it on the first gesture that the browser accepts (shell.js).
  app->audio = eng::SdlAudioOutput::open();
  app->web->setAudioOutput(app->audio.get());
  eng::web::openLastingFolder(kDataFolder, start);
  return 0;
}
