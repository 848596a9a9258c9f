// The game executable: parses the command line, picks a backend and runs the frame loop.

#include "engine/core/backend.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/launch_options.hpp"
#include "engine/platform/recording_backend.hpp"
#include "engine/platform/replay_backend.hpp"
#include "engine/platform/sdl/backend_choice.hpp"
#include "engine/platform/sdl/sdl_audio_output.hpp"
#include "game/flow/LocalizationGame.hpp"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr const char* kFirstScene = "Level1.1";
// The game's identity: its application identifier and its folder in the user's data folder.
constexpr const char* kApplicationId = "studio.starwisp.game";
constexpr const char* kDataFolderName = "starwisp";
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

  // The window, or the headless backend for --headless.
  eng::BackendChoice choice;
  if (!choice.open(*options, error)) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
    return 1;
  }
  eng::Backend* backend = &choice.backend();

  // Sound for a run with a window; without a device the game runs silent (said once in the log).
  // Declared before the world, which must go first.
  std::unique_ptr<eng::SdlAudioOutput> audio;
  if (!options->headless) audio = eng::SdlAudioOutput::open();
  backend->setAudioOutput(audio.get());

  // --record and --replay wrap the chosen backend.
  std::unique_ptr<eng::RecordingBackend> recorder;
  std::unique_ptr<eng::ReplayBackend> replayer;
  if (!options->replay.empty()) {
    auto data = eng::ReplayData::load(options->replay, error);
    if (!data) {
      std::fprintf(stderr, "%s: --replay: %s\n", argv[0], error.c_str());
      return 2;
    }
    replayer = std::make_unique<eng::ReplayBackend>(*backend, std::move(*data));
    backend = replayer.get();
  } else if (!options->record.empty()) {
    recorder = std::make_unique<eng::RecordingBackend>(*backend, options->record);
    // Fail now rather than after a whole session when the recording cannot be written.
    if (!recorder->save()) {
      std::fprintf(stderr, "%s: --record: cannot write %s\n", argv[0], options->record.c_str());
      return 2;
    }
    backend = recorder.get();
  }

  eng::World world(*backend, {.contentDir = {},
                              .dataDir = options->dataDir,
                              .applicationId = kApplicationId,
                              .dataFolderName = kDataFolderName});
  // The interface texts, in English until a DataManager applies the language preference.
  if (!LocalizationGame::loadTable(world.contentDir())) return 1;
  LocalizationGame::setEnglish();
  const std::string scene = options->scene.empty() ? kFirstScene : options->scene;
  if (!world.loadSceneNow(scene)) return 1;

  long frames = options->frames;
  // A replay without --frames runs to the end of its recording.
  if (frames < 0 && replayer && replayer->data().endFrame > 0)
    frames = static_cast<long>(replayer->data().endFrame);
  if (frames < 0 && options->headless) frames = 600;
  for (long f = 0; frames < 0 || f < frames; ++f) {
    world.frame();
    if (backend->quitRequested()) break;
  }
  if (recorder && !recorder->save()) return 1;
  if (!options->screenshot.empty() && !choice.writeScreenshot(options->screenshot, error)) {
    std::fprintf(stderr, "%s: --screenshot: %s\n", argv[0], error.c_str());
    return 1;
  }
  return 0;
}
