// What the ghost of the best run costs a frame of the heaviest part.

#include "bench/bench_support.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/headless/headless_backend.hpp"
#include "engine/platform/replay_backend.hpp"
#include "engine/render/draw_list.hpp"
#include "game/flow/GameIdentity.hpp"
#include "game/hud/RegistroCarrera.hpp"
#include "game/player/FantasmaController.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kStart = "Level6.1";
constexpr const char* kPart = "Level6.3";  // the heaviest part: every kind of obstacle under way

enum class Ghost { Off, Hidden, Shown };

struct Block {
  double seconds = 0;  // the part's frames, together
  long frames = 0;
  long ghostFrames = 0;  // of them, those that showed the ghost
};

// Plays the world 6 replay from its first part over `dataDir` and times the frames of the heaviest
// part, their draw lists included (the ghost's sprites are drawn as the wisp's are). Off, the
// ghost's behaviour is switched off before its first frame, as if the levels had none; hidden, the
// options hide it and it only records the run.
Block playPart(const eng::ReplayData& data, const std::string& dataDir, Ghost ghost) {
  RegistroCarrera::OlvidarCarrera();
  eng::HeadlessBackend headless;
  eng::ReplayBackend replay(headless, data);
  eng::World world(replay, {.contentDir = PROJECT_CONTENT_DIR, .dataDir = dataDir});
  world.preferences().setInt(FantasmaController::kClaveOculto, ghost == Ghost::Hidden ? 1 : 0);
  world.loadSceneNow(kStart);
  eng::DrawList list;
  Block b;
  // The part's frames come last and together: from its load to the end of the replay. They are
  // timed as one span of this thread's processor time, so that waiting for a processor on a busy
  // machine counts against neither block.
  double start = 0;
  while (!replay.finished()) {
    FantasmaController* fantasma = world.findByType<FantasmaController>();
    if (ghost == Ghost::Off && fantasma && fantasma->enabled()) fantasma->setEnabled(false);
    const bool timed = world.sceneName() == kPart;
    if (timed && b.frames == 0) start = bench::threadSeconds();
    list.clear();
    world.frame(replay.beginFrame(), &list);
    if (!timed) continue;
    ++b.frames;
    if (fantasma && fantasma->DevuelveVisible()) ++b.ghostFrames;
  }
  if (b.frames > 0) b.seconds = bench::threadSeconds() - start;
  benchmark::DoNotOptimize(list.items().data());
  return b;
}

// The frame of the heaviest part as its solution replay plays it, with the ghost of that same run
// shown (and the run recorded, as always) against the same frame without any ghost, and with the
// ghost hidden by the options (recording only): blocks of the three take turns in a rotating order,
// the rounds' ratios give their medians. It reports an error when the shown ghost adds 5 %
// or more to the frame: a ghost that read its file, searched its path or scanned the scene in a
// frame would show here.
void BM_GhostFrame(benchmark::State& state) {
  constexpr double kMaxExtra = 0.05;
  std::string error;
  auto data = eng::ReplayData::load(std::string(PROJECT_CONTENT_DIR) + "/replays/world6.replay",
                                    identity::kReplayMagic, error);
  if (!data) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto quiet = eng::Log::setSink([](eng::LogLevel, std::string_view) {});
  // The first play records the ghosts that the next ones show.
  const std::string dataDir = bench::freshDataDir("ghost");
  playPart(*data, dataDir, Ghost::Shown);
  std::vector<double> ratios, hiddenRatios, with, without;
  long frames = 0, ghostFrames = 0;
  const Ghost orders[3][3] = {{Ghost::Shown, Ghost::Off, Ghost::Hidden},
                              {Ghost::Off, Ghost::Hidden, Ghost::Shown},
                              {Ghost::Hidden, Ghost::Shown, Ghost::Off}};
  for (auto _ : state) {
    Block blocks[3];
    for (const Ghost g : orders[ratios.size() % 3]) blocks[static_cast<int>(g)] = playPart(*data, dataDir, g);
    const Block &off = blocks[0], &hidden = blocks[1], &shown = blocks[2];
    state.SetIterationTime(shown.seconds);
    if (shown.frames == 0 || off.frames == 0 || hidden.frames == 0) break;
    with.push_back(shown.seconds / static_cast<double>(shown.frames));
    without.push_back(off.seconds / static_cast<double>(off.frames));
    ratios.push_back(with.back() / without.back());
    hiddenRatios.push_back(hidden.seconds / static_cast<double>(hidden.frames) / without.back());
    frames = shown.frames;
    ghostFrames = shown.ghostFrames;
  }
  eng::Log::setSink(std::move(quiet));
  if (ratios.empty()) {
    state.SkipWithError((std::string("the replay never reaches ") + kPart).c_str());
    return;
  }
  if (ghostFrames * 2 < frames) {
    state.SkipWithError("the ghost showed in fewer than half of the part's frames: nothing was measured");
    return;
  }
  const double ratio = bench::median(ratios);
  const double us = bench::median(without) * 1e6;
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["ghost_shown_frames"] = static_cast<double>(ghostFrames);
  state.counters["us_per_frame_without"] = us;
  state.counters["us_per_frame_with"] = bench::median(with) * 1e6;
  state.counters["ghost_us_per_frame"] = (ratio - 1) * us;
  state.counters["ratio_with_to_without"] = ratio;
  state.counters["ratio_recording_only_to_without"] = bench::median(hiddenRatios);
  if (ratio - 1 >= kMaxExtra)
    state.SkipWithError("the ghost adds 5 % or more to the frame of the heaviest part");
}
BENCHMARK(BM_GhostFrame)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace
