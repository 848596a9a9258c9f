// Cost of the UI's share of a frame: laying out 200 texts (half of them with colour markup) and
// appending them to the draw list, with the texts unchanged (markup parsed once) against every text
// rewritten each frame (a stopwatch on every label); the same labels turned into pixels by the
// offscreen renderer, unchanged against one stopwatch label changing every frame (the rasterised
// strings come from the cache unless their text changed); and a hit test over the same canvas.

#include "engine/core/world.hpp"
#include "engine/platform/frame_loop.hpp"
#include "engine/platform/headless/headless_backend.hpp"
#include "engine/platform/sdl/sdl_offscreen_frame.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kLabels = 200;

struct LabelScene {
  LabelScene()
      : world(backend, {.contentDir = {},
                        .dataDir = (std::filesystem::temp_directory_path() / "starwisp-bench-ui").string()}) {
    auto& canvas = world.createObject("Canvas");
    canvas.addComponent<eng::Canvas>();
    for (int i = 0; i < kLabels; ++i) {
      // Each label sits in a panel with a background image, as on the menus.
      auto& panel = world.createObject("Panel", &canvas);
      auto& pr = panel.addComponent<eng::Rect>();
      pr.anchoredPosition = {static_cast<float>(i % 10) * 100 - 450, static_cast<float>(i / 10) * 90 - 900};
      pr.size = {96, 80};
      panel.addComponent<eng::Image>().color = eng::Color::rgba8(30, 60, 120);
      auto& label = world.createObject("Label", &panel);
      auto& lr = label.addComponent<eng::Rect>();
      lr.anchorMin = {0, 0};
      lr.anchorMax = {1, 1};
      lr.size = {0, 0};
      auto& t = label.addComponent<eng::Text>();
      t.text = i % 2 ? "Special thanks to the <color=#DDFF00>composers</color> of these songs" : "125.40";
      texts.push_back(&t);
    }
    world.system<eng::UiSystem>();
  }

  void drawFrame() {
    list.clear();
    world.draw(list);
    benchmark::DoNotOptimize(list.items().data());
  }

  void rewriteTexts(int frame) {
    const std::string clock = std::to_string(frame / 100) + "." + std::to_string(frame % 100);
    for (std::size_t i = 0; i < texts.size(); ++i)
      texts[i]->text = i % 2 ? "Muchas gracias a los <color=yellow>compositores</color> " + clock : clock;
  }

  eng::HeadlessBackend backend;
  eng::World world;
  eng::DrawList list;
  std::vector<eng::Text*> texts;
};

double nsPerTextFrame(bool rewrite, int frames) {
  LabelScene scene;
  scene.drawFrame();
  const auto t0 = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) {
    if (rewrite) scene.rewriteTexts(f);
    scene.drawFrame();
  }
  const auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::nano>(t1 - t0).count() / (static_cast<double>(frames) * kLabels);
}

void UiTextsFrame(benchmark::State& state) {
  const bool rewrite = state.range(0) != 0;
  LabelScene scene;
  int frame = 0;
  for (auto _ : state) {
    if (rewrite) scene.rewriteTexts(frame++);
    scene.drawFrame();
  }
  state.SetLabel(rewrite ? "every text rewritten each frame" : "texts unchanged");
  state.counters["ns_per_text"] =
      benchmark::Counter(static_cast<double>(kLabels),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Both cases side by side with their ratio: what parsing only on change saves.
void UiTextsParseOnChange(benchmark::State& state) {
  double unchanged = 0, rewritten = 0;
  for (auto _ : state) {
    unchanged = nsPerTextFrame(false, 300);
    rewritten = nsPerTextFrame(true, 300);
  }
  state.counters["ns_per_text_unchanged"] = unchanged;
  state.counters["ns_per_text_rewritten"] = rewritten;
  state.counters["ratio_rewritten_to_unchanged"] = rewritten / unchanged;
}

// A frame of the 200 labels and their panels in pixels (540 x 960, software renderer). Argument 1:
// the first label is a stopwatch that changes every frame, as in a level.
void UiTextsOffscreenFrame(benchmark::State& state) {
  const bool stopwatch = state.range(0) != 0;
  LabelScene scene;
  scene.backend.setScreenSize(540, 960);
  eng::SdlOffscreenFrame offscreen;
  scene.backend.setOffscreen(&offscreen);
  eng::runFrame(scene.backend, scene.world);
  const auto before = offscreen.frameRenderer()->texts().stats();
  int frame = 0;
  for (auto _ : state) {
    if (stopwatch) scene.texts[0]->text = std::to_string(frame / 100) + "." + std::to_string(frame % 100);
    ++frame;
    eng::runFrame(scene.backend, scene.world);
  }
  const auto after = offscreen.frameRenderer()->texts().stats();
  state.SetLabel(stopwatch ? "one label changing every frame" : "labels unchanged");
  state.counters["rasterised_per_frame"] =
      static_cast<double>(after.misses - before.misses) / static_cast<double>(std::max(frame, 1));
  state.counters["cached_per_frame"] =
      static_cast<double>(after.hits - before.hits) / static_cast<double>(std::max(frame, 1));
}

void UiHitTest(benchmark::State& state) {
  LabelScene scene;
  auto& ui = scene.world.system<eng::UiSystem>();
  std::size_t hits = 0;
  for (auto _ : state) hits += ui.hitTest({540, 960}).size();
  benchmark::DoNotOptimize(hits);
  state.counters["elements"] = 2 * kLabels;
}

}  // namespace

BENCHMARK(UiTextsFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(UiTextsParseOnChange)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(UiTextsOffscreenFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(UiHitTest)->Unit(benchmark::kMicrosecond);
