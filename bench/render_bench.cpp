// Cost of drawing a frame of 2000 sprites and 200 UI texts at the window's default size (540 x 960):
// through SDL's software renderer offscreen (always), and in a real window when a display is there
// (run under xvfb-run). With the texts unchanged every text is drawn from the cache; rewritten
// every frame, each is laid out from cached glyphs. Also the CPU share that is ours: filling the
// draw list and tessellating the shapes, and a stopwatch's text rasterised whole every frame
// against laid out from glyphs.

#include "engine/core/world.hpp"
#include "engine/platform/frame_loop.hpp"
#include "engine/platform/headless/headless_backend.hpp"
#include "engine/platform/sdl/sdl_backend.hpp"
#include "engine/platform/sdl/sdl_offscreen_frame.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/shape_mesh.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect.hpp"
#include "engine/ui/text.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSprites = 2000;
constexpr int kTexts = 200;
constexpr int kWidth = 540, kHeight = 960;

std::string dataFolder() {
  return (std::filesystem::temp_directory_path() / "starwisp-bench-render").string();
}

// Fills a world with the benchmark scene.
struct SceneBuilder {
  std::vector<eng::Text*> texts;

  void build(eng::World& world, int sprites = kSprites) {
    world.createObject("Camera").addComponent<eng::Camera>().viewSize = 8;
    const char* layers[] = {"Background", "Clouds", "Platforms", "Hazards", "Stars", "Player"};
    // The seed is fixed, so every run draws the same scene and its figures can be set against
    // earlier ones.
    std::uint32_t seed = 12345;
    auto rnd = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      // The multiplication above wraps at 32 bits. Dropping the low 8 bits leaves 24, which a
      // float holds exactly, so the quotient is at least 0 and stays below 1.
      return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < sprites; ++i) {
      auto& o = world.createObject("S");
      // Braced arguments are evaluated left to right, so x takes the first draw and y the second
      // with any compiler. Adding or moving a call to rnd() changes every value after it.
      o.setPosition({rnd() * 9 - 4.5f, rnd() * 16 - 8, 0});
      o.setRotation(rnd() * 360);
      auto& s = o.addComponent<eng::Sprite>();
      // Kind and layer both come from i % 6, so a given kind always lands in the same layer. The
      // order within it runs through i % 7, which shares no factor with 6, so all 42 pairs occur.
      s.shape.kind = static_cast<eng::ShapeKind>(i % 6);
      const float size = 0.3f + rnd() * 0.9f;
      s.shape.size = {size, size * (0.6f + rnd() * 0.8f)};
      s.shape.points = 5 + i % 3;
      s.shape.cornerRadius = 0.1f;
      s.color = {rnd(), rnd(), rnd(), 0.5f + rnd() * 0.5f};
      s.sortingLayer = layers[i % 6];
      s.order = i % 7;
    }
    auto& canvas = world.createObject("Canvas");
    canvas.addComponent<eng::Canvas>();
    for (int i = 0; i < kTexts; ++i) {
      auto& label = world.createObject("Label", &canvas);
      auto& r = label.addComponent<eng::Rect>();
      // Five columns 200 apart and 40 rows 46 apart: label 7 is column 2, row 1, at (0, -854). The
      // 190 x 40 size leaves gaps of 10 and 6 between neighbours.
      r.anchoredPosition = {static_cast<float>(i % 5) * 200 - 400, static_cast<float>(i / 5) * 46 - 900};
      r.size = {190, 40};
      auto& t = label.addComponent<eng::Text>();
      t.fontSize = 30;
      // The index makes all 200 strings different, so no label can share another's text. Odd
      // labels carry colour markup, even ones are plain.
      t.text = i % 2 ? "World <color=#FFD84A>" + std::to_string(i) + "</color>" : "12." + std::to_string(i);
      texts.push_back(&t);
    }
  }

  // Gives each label a string that no other label or frame number yields, such as "3.17" for label
  // 17 in frame 3. The dot matters: without it, frame 1 with label 23 and frame 12 with label 3
  // would both give "123".
  void rewrite(int frame) {
    for (std::size_t i = 0; i < texts.size(); ++i)
      texts[i]->text = std::to_string(frame) + "." + std::to_string(i);
  }
};

struct OffscreenScene {
  explicit OffscreenScene(int sprites)
      : backend(kWidth, kHeight), world(backend, {.contentDir = {}, .dataDir = dataFolder()}) {
    backend.setOffscreen(&offscreen);
    scene.build(world, sprites);
    eng::runFrame(backend, world);
  }
  eng::HeadlessBackend backend;
  eng::SdlOffscreenFrame offscreen;
  eng::World world;
  SceneBuilder scene;
};

void reportTexts(benchmark::State& state, const eng::SdlTextCache::Stats& before,
                 const eng::SdlTextCache::Stats& after) {
  const double frames = static_cast<double>(state.iterations());
  state.counters["text_hits_per_frame"] = static_cast<double>(after.hits - before.hits) / frames;
  state.counters["text_misses_per_frame"] = static_cast<double>(after.misses - before.misses) / frames;
  state.counters["glyph_misses_per_frame"] =
      static_cast<double>(after.glyphMisses - before.glyphMisses) / frames;
}

void RenderFrameOffscreen(benchmark::State& state) {
  const int sprites = static_cast<int>(state.range(0));
  const bool rewrite = state.range(1) != 0;
  OffscreenScene s(sprites);
  const auto before = s.offscreen.frameRenderer()->texts().stats();
  int frame = 0;
  for (auto _ : state) {
    if (rewrite) s.scene.rewrite(frame++);
    eng::runFrame(s.backend, s.world);
  }
  reportTexts(state, before, s.offscreen.frameRenderer()->texts().stats());
  state.SetLabel(std::to_string(sprites) + " sprites, software renderer, " +
                 (rewrite ? "every text rewritten" : "texts unchanged"));
}

void RenderFrameWindow(benchmark::State& state) {
  const int sprites = static_cast<int>(state.range(0));
  const bool rewrite = state.range(1) != 0;
  std::string error;
  auto window = eng::SdlBackend::open({}, error);
  if (!window) {
    state.SkipWithError(("no display: " + error + " (run under xvfb-run)").c_str());
    return;
  }
  window->setTargetFrameRate(100000);  // no pacing: measure the drawing
  eng::World world(*window, {.contentDir = {}, .dataDir = dataFolder()});
  SceneBuilder scene;
  scene.build(world, sprites);
  eng::runFrame(*window, world);
  const auto before = window->frameRenderer()->texts().stats();
  int frame = 0;
  for (auto _ : state) {
    if (rewrite) scene.rewrite(frame++);
    eng::runFrame(*window, world);
  }
  reportTexts(state, before, window->frameRenderer()->texts().stats());
  state.SetLabel(std::to_string(sprites) + " sprites, window, " +
                 (rewrite ? "every text rewritten" : "texts unchanged"));
}

// Our CPU share without SDL: the draw list of the world and the UI, and the sprites' triangles.
void RenderListAndTessellation(benchmark::State& state) {
  eng::HeadlessBackend backend(kWidth, kHeight);
  eng::World world(backend, {.contentDir = {}, .dataDir = dataFolder()});
  SceneBuilder scene;
  scene.build(world);
  eng::ShapeMesh mesh;
  eng::DrawList list;
  for (auto _ : state) {
    list.clear();
    // Called directly, without world.frame(), so only the filling of the list is measured and no
    // frame is run.
    world.draw(list);
    mesh.clear();
    // Only shapes are tessellated here. Other items, such as texts, count solely through the
    // filling of the list.
    for (const auto& item : list.items())
      if (const auto* shape = std::get_if<eng::DrawShape>(&item)) mesh.add(*shape);
    benchmark::DoNotOptimize(mesh.vertices().data());
  }
  // The mesh still holds the last iteration's shapes, with three indices to a triangle.
  state.counters["triangles"] = static_cast<double>(mesh.indices().size() / 3);
}

double msPerFrame(bool rewrite, int frames) {
  OffscreenScene s(0);
  const auto t0 = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) {
    if (rewrite) s.scene.rewrite(f);
    eng::runFrame(s.backend, s.world);
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / frames;
}

// Two ways of drawing measured in the same run (shared load), side by side with the ratio of the
// first to the second.
template <class MsPerFrame>
void sideBySide(benchmark::State& state, MsPerFrame measure, const std::string& first,
                const std::string& second) {
  double a = 0, b = 0;
  for (auto _ : state) {
    a = measure(true);
    b = measure(false);
  }
  state.counters["ms_per_frame_" + first] = a;
  state.counters["ms_per_frame_" + second] = b;
  state.counters["ratio_" + first + "_to_" + second] = a / b;
}

// The 200 texts alone, rewritten each frame (from glyphs) against unchanged.
void RenderTextCacheSaving(benchmark::State& state) {
  sideBySide(
      state, [](bool rewrite) { return msPerFrame(rewrite, 100); }, "texts_rewritten", "texts_unchanged");
}

// A stopwatch's text, new every frame, at the HUD's size on a 1920-pixel high picture, on the
// software renderer: rasterised whole each frame against laid out from cached glyphs.
double stopwatchMsPerFrame(bool fromGlyphs, int frames) {
  eng::SdlOffscreenFrame offscreen;
  eng::DrawList list;
  const auto draw = [&](int frame) {
    list.clear();
    list.add(eng::DrawText{.runs = {{std::to_string(frame / 100) + "." + std::to_string(frame % 100 / 10) +
                                         std::to_string(frame % 10),
                                     eng::Color{1, 1, 1, 1}}},
                           .pixelSize = 100,
                           .boxMin = {0, 0},
                           .boxMax = {400, 120},
                           .changing = fromGlyphs});
    offscreen.draw(list, 400, 120);
  };
  draw(0);  // the renderer and the font, made once
  const auto t0 = std::chrono::steady_clock::now();
  for (int f = 1; f <= frames; ++f) draw(f);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / frames;
}

void RenderStopwatchText(benchmark::State& state) {
  sideBySide(
      state, [](bool whole) { return stopwatchMsPerFrame(!whole, 500); }, "rasterised_whole", "from_glyphs");
}

}  // namespace

BENCHMARK(RenderFrameOffscreen)->ArgsProduct({{kSprites, 0}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(RenderFrameWindow)->ArgsProduct({{kSprites, 0}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(RenderListAndTessellation)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderTextCacheSaving)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderStopwatchText)->Iterations(1)->Unit(benchmark::kMillisecond);
