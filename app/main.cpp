// The game executable: parses the command line, picks a backend and runs the frame loop.

#include "scene_watch.hpp"

#include "engine/audio/clocked_audio_output.hpp"
#include "engine/core/data_folder.hpp"
#include "engine/core/files.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/backend.hpp"
#include "engine/platform/launch_options.hpp"
#include "engine/platform/recording_backend.hpp"
#include "engine/platform/replay_backend.hpp"
#include "engine/platform/sdl/backend_choice.hpp"
#include "engine/platform/sdl/sdl_audio_output.hpp"
#include "game/flow/GameIdentity.hpp"
#include "game/flow/LocalizationGame.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace {

// The developer splash, the first-launch consent and then the main menu.
constexpr const char* kFirstScene = "Inicio";

// A fresh data folder for watching a replay, removed when the run ends.
class ScratchDataFolder {
 public:
  bool create(std::string& error) {
    std::error_code ec;
    const auto base = std::filesystem::temp_directory_path(ec);
    if (ec) {
      error = "no temporary folder: " + ec.message();
      return false;
    }
    for (int i = 0; i < 100 && path_.empty(); ++i) {
      const auto candidate = base / ("starwisp-replay-" + std::to_string(std::random_device{}()));
      if (std::filesystem::create_directory(candidate, ec)) path_ = candidate.string();
    }
    if (path_.empty()) error = "cannot create a temporary data folder in " + base.string();
    return !path_.empty();
  }
  ~ScratchDataFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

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

  // Fail now rather than after the whole run when an output cannot be written (or is no file).
  for (const auto& [option, path] :
       {std::pair{"--screenshot", &options->screenshot}, {"--record", &options->record}})
    if (!path->empty() && !eng::files::canWrite(*path, error)) {
      std::fprintf(stderr, "%s: %s: cannot write %s: it %s\n", argv[0], option, path->c_str(), error.c_str());
      return 2;
    }
  // --lang stands for the system language (a first launch stores it) and shows for the whole run,
  // whatever language is stored.
  if (!options->language.empty()) LocalizationGame::forzarIdioma(options->language == "es" ? 1 : 0);

  // Watching a replay never touches the player's own save and preferences.
  ScratchDataFolder scratch;
  std::string dataDir = options->dataDir;
  if (!options->replay.empty() && dataDir.empty()) {
    if (!scratch.create(error)) {
      std::fprintf(stderr, "%s: --replay: %s\n", argv[0], error.c_str());
      return 1;
    }
    dataDir = scratch.path();
    std::printf(
        "replaying against a fresh data folder (%s); your own save and preferences stay as they are\n",
        dataDir.c_str());
  }

  // The environment may move the data folder (where no --data-dir or replay chose one) and the
  // content folder.
  auto fromEnvironment = [](const char* variable) {
    const char* value = std::getenv(variable);
    return std::string(value ? value : "");
  };
  if (dataDir.empty()) dataDir = fromEnvironment(identity::kDataDirVariable);

  // One running game per data folder: a second one would race the first one's writes.
  dataDir = eng::resolveDataFolder(dataDir, identity::kDataFolderName);
  eng::DataFolderLock folderLock;
  switch (folderLock.acquire(dataDir, error)) {
    case eng::DataFolderLock::Result::Held:
      break;
    case eng::DataFolderLock::Result::InUse:
      std::fprintf(stderr, "%s: %s; close that one first, or give this one another folder with --data-dir\n",
                   argv[0], error.c_str());
      return 1;
    case eng::DataFolderLock::Result::Unavailable:
      std::fprintf(stderr, "warning: %s; nothing stops a second game from using this folder\n",
                   error.c_str());
      break;
  }

  // The window, or the headless backend for --headless.
  eng::BackendChoice choice;
  if (!choice.open(*options, identity::kTitle, error)) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
    return 1;
  }
  eng::Backend* backend = &choice.backend();

  // Sound for a run with a window. Opening the sound device can take a tenth of a second (a sound
  // server, or the probing of every card), so it opens on a thread of its own while the first
  // frames are drawn into a silent output; the voices move to the device once it is open. Without
  // a device the game stays silent (said once in the log). The silent output also has the clips
  // built behind the frames; a headless run gives none: its clips are built when asked for, which
  // keeps it deterministic. Declared before the world, which must go first.
  eng::ClockedAudioOutput silent;
  std::unique_ptr<eng::SdlAudioOutput> audio;
  std::future<std::unique_ptr<eng::SdlAudioOutput>> opening;
  if (!options->headless) {
    backend->setAudioOutput(&silent);
    try {
      opening = std::async(std::launch::async, [] { return eng::SdlAudioOutput::open(); });
    } catch (const std::system_error&) {
      audio = eng::SdlAudioOutput::open();  // no thread to be had: open it here
      if (audio) choice.backend().setAudioOutput(audio.get());
    }
  }
  auto takeOpenedDevice = [&] {
    if (!opening.valid() || opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    audio = opening.get();
    if (audio) choice.backend().setAudioOutput(audio.get());
  };

  // --record and --replay wrap the chosen backend.
  std::unique_ptr<eng::RecordingBackend> recorder;
  std::unique_ptr<eng::ReplayBackend> replayer;
  if (!options->replay.empty()) {
    auto data = eng::ReplayData::load(options->replay, identity::kReplayMagic, error);
    if (!data) {
      std::fprintf(stderr, "%s: --replay: %s\n", argv[0], error.c_str());
      return 2;
    }
    replayer = std::make_unique<eng::ReplayBackend>(*backend, std::move(*data));
    // The recorded touches are screen pixels: the replay plays on a screen of the size it was
    // recorded on, scaled to fit the window.
    if (!replayer->playAtRecordedSize(error)) {
      std::fprintf(stderr, "%s: --replay: %s cannot be played as recorded: %s\n", argv[0],
                   options->replay.c_str(), error.c_str());
      return 2;
    }
    backend = replayer.get();
  } else if (!options->record.empty()) {
    recorder = std::make_unique<eng::RecordingBackend>(*backend, options->record, identity::kReplayMagic);
    // Fail now rather than after a whole session when the recording cannot be written.
    if (!recorder->save()) {
      std::fprintf(stderr, "%s: --record: cannot write %s\n", argv[0], options->record.c_str());
      return 2;
    }
    backend = recorder.get();
  }

  eng::World world(*backend, {.contentDir = fromEnvironment(identity::kContentDirVariable),
                              .dataDir = dataDir,
                              .applicationId = identity::kApplicationId,
                              .dataFolderName = identity::kDataFolderName});
  // The interface texts, in English until a DataManager applies the language preference.
  if (!LocalizationGame::loadTable(world.contentDir())) return 1;
  LocalizationGame::setEnglish();
  const std::string scene = options->scene.empty() ? kFirstScene : options->scene;
  if (!world.hasScene(scene)) {
    std::string names;
    for (const std::string& n : world.sceneNames()) names += "  " + n + "\n";
    std::fprintf(stderr, "%s: --scene: no scene named \"%s\"; the scenes are:\n%s", argv[0], scene.c_str(),
                 names.c_str());
    return 2;
  }
  if (!world.loadSceneNow(scene)) return 1;
  // --watch: the running scene reloads when its files change (scene_watch.hpp).
  std::unique_ptr<SceneWatch> watch;
  if (options->watch && !(watch = SceneWatch::start(world, error))) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
    return 1;
  }

  long frames = options->frames;
  // A replay without --frames runs to the end of its recording.
  if (frames < 0 && replayer && replayer->data().endFrame > 0)
    frames = static_cast<long>(replayer->data().endFrame);
  if (frames < 0 && options->headless) frames = 600;
  // For timing a cold start (the start-up benchmark): said on stderr once the first frame is shown.
  const bool sayFirstFrame = std::getenv("STARWISP_SAY_FIRST_FRAME") != nullptr;
  // The frame loop: the backend's input into the world, the frame's picture back to the backend.
  for (long f = 0; frames < 0 || f < frames; ++f) {
    if (f + 1 == frames) choice.keepNextFrame();
    takeOpenedDevice();
    const eng::FrameInput input = backend->beginFrame();
    const eng::FrameOutput output = world.frame(input, backend->frameList());
    if (output.picture) backend->present(*output.picture);
    if (watch) watch->frame(SceneWatch::Clock::now());
    if (f == 0 && sayFirstFrame) {
      std::fputs("first frame presented\n", stderr);
      std::fflush(stderr);
    }
    if (backend->quitRequested()) break;
  }
  if (recorder && !recorder->save()) return 1;
  if (!options->screenshot.empty() && !choice.writeScreenshot(options->screenshot, error)) {
    std::fprintf(stderr, "%s: --screenshot: %s\n", argv[0], error.c_str());
    return 1;
  }
  return 0;
}
