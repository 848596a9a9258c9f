// Reading content files: parsing a level's file with the content reader against building the whole
// scene from it (the parse's share of a load), and how parsing scales with a file's width. Every
// object is checked for keys given twice; a check that compared each key with every other would
// make the per-member cost grow with the object's size, and the scaling ratio would show it.

#include "engine/content/scene_file.hpp"
#include "engine/core/files.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/headless/headless_backend.hpp"
#include "engine/reader/document.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

const std::string kLevel = "Level1.1";

std::string levelText() {
  return eng::files::readAll(std::string(PROJECT_CONTENT_DIR) + "/scenes/" + kLevel + ".json").value_or("");
}

void ParseLevel(benchmark::State& state) {
  const std::string text = levelText();
  for (auto _ : state) {
    auto doc =
        eng::content::Document::open("level.json", text, {"starwisp-scene", eng::kContentFormatVersion});
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BuildLevel(benchmark::State& state) {
  eng::HeadlessBackend backend;
  eng::World world(backend,
                   {.contentDir = PROJECT_CONTENT_DIR,
                    .dataDir = (std::filesystem::temp_directory_path() / "starwisp-bench-content").string()});
  for (auto _ : state) {
    std::string error;
    auto built = eng::SceneFile(world).buildScene(kLevel, error);
    benchmark::DoNotOptimize(built);
  }
}

// The share of a level's load that parsing takes, both measured in one run.
void ParseShareOfBuild(benchmark::State& state) {
  const std::string text = levelText();
  eng::HeadlessBackend backend;
  eng::World world(backend,
                   {.contentDir = PROJECT_CONTENT_DIR,
                    .dataDir = (std::filesystem::temp_directory_path() / "starwisp-bench-content").string()});
  double parse = 0, build = 0;
  constexpr int kRounds = 50;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i) {
      auto doc =
          eng::content::Document::open("level.json", text, {"starwisp-scene", eng::kContentFormatVersion});
      benchmark::DoNotOptimize(doc);
    }
    const auto t1 = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i) {
      std::string error;
      auto built = eng::SceneFile(world).buildScene(kLevel, error);
      benchmark::DoNotOptimize(built);
    }
    const auto t2 = std::chrono::steady_clock::now();
    parse += std::chrono::duration<double, std::micro>(t1 - t0).count() / kRounds;
    build += std::chrono::duration<double, std::micro>(t2 - t1).count() / kRounds;
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["parse_us"] = parse / n;
  state.counters["build_us"] = build / n;
  state.counters["parse_share"] = parse / build;
}

// An object of `members` distinct keys.
std::string wideObject(int members) {
  std::string s = "{";
  for (int i = 0; i < members; ++i)
    s += (i ? ", \"k" : "\"k") + std::to_string(i) + "\": " + std::to_string(i);
  return s + "}";
}

double nsPerMember(int members, int rounds) {
  const std::string text = wideObject(members);
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) {
    auto doc = eng::content::Document::parse("wide.json", text);
    benchmark::DoNotOptimize(doc);
  }
  const auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::nano>(t1 - t0).count() / (static_cast<double>(rounds) * members);
}

void WideObjectScaling(benchmark::State& state) {
  double small = 0, large = 0;
  for (auto _ : state) {
    small = nsPerMember(1000, 200);
    large = nsPerMember(100000, 2);
  }
  state.counters["ns_per_member_1000"] = small;
  state.counters["ns_per_member_100000"] = large;
  state.counters["ratio_100000_to_1000"] = large / small;
}

}  // namespace

BENCHMARK(ParseLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BuildLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(ParseShareOfBuild)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(WideObjectScaling)->Iterations(3)->Unit(benchmark::kMillisecond);
