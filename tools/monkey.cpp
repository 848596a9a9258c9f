// A seeded monkey soak: visits every scene of the content folder in turn and in each taps, drags
// and flicks at random, headless, for a given stretch of simulated time. It fails (exit status 1)
// on the first error line of the log and when the live heap grows: after the first round of
// scenes (the warm-up), every visit's heap, sampled two frames after the scene loads, must stay
// within 5 % of the same scene's visit in the second round. A sanitizer build also stops on any
// sanitizer report. The same seed and options play the same run frame for frame, so the seed of a
// failure reproduces it.
//
//   monkey [--seed N] [--minutes M] [--scene-seconds S] [--content DIR]
//
// Defaults: seed 1, 60 simulated minutes, 40 simulated seconds per visit, the project's content.

#include "scratch_folder.hpp"

#include "engine/core/log.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/frame_loop.hpp"
#include "engine/platform/headless/headless_backend.hpp"
#include "game/flow/LocalizationGame.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define MONKEY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MONKEY_ASAN 1
#endif
#endif
#ifdef MONKEY_ASAN
// The sanitizer runtime's allocator statistics (sanitizer/allocator_interface.h, which g++ does
// not install).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace fs = std::filesystem;

namespace {

// Bytes the program holds on the heap now: the allocator's own count, which neither the machine's
// load nor the sanitizer's quarantine of freed blocks moves.
std::size_t liveHeapBytes() {
#ifdef MONKEY_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
#endif
}

struct Options {
  unsigned seed = 1;
  double minutes = 60;
  double sceneSeconds = 40;
  std::string content;
};

bool number(const char* text, double& out) {
  const std::string_view s(text);
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && out > 0;
}

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return false;
    double v = 0;
    if (a == "--seed" && number(argv[i + 1], v))
      o.seed = static_cast<unsigned>(v);
    else if (a == "--minutes" && number(argv[i + 1], v))
      o.minutes = v;
    else if (a == "--scene-seconds" && number(argv[i + 1], v))
      o.sceneSeconds = v;
    else if (a == "--content")
      o.content = argv[i + 1];
    else
      return false;
    ++i;
  }
  return true;
}

// The pointer of a player who does not know the game: taps, drags, flicks and rests, at random.
class Monkey {
 public:
  explicit Monkey(unsigned seed, float width, float height) : random_(seed), width_(width), height_(height) {}

  // The pointer for the next frame.
  void next(bool& down, eng::Vec2& at) {
    if (left_ == 0) choose();
    --left_;
    const float t = total_ > 1 ? 1.0f - static_cast<float>(left_) / static_cast<float>(total_ - 1) : 1.0f;
    down_ = kind_ != Kind::Rest && left_ > 0;
    at_ = from_ + (to_ - from_) * std::min(t, 1.0f);
    down = down_;
    at = at_;
  }

 private:
  enum class Kind { Tap, Drag, Flick, Rest };

  void choose() {
    const int roll = pick(0, 99);
    from_ = {static_cast<float>(pick(0, static_cast<int>(width_) - 1)),
             static_cast<float>(pick(0, static_cast<int>(height_) - 1))};
    to_ = from_;
    if (roll < 35) {
      kind_ = Kind::Tap;
      total_ = pick(2, 7);
    } else if (roll < 70) {
      kind_ = Kind::Drag;
      to_ = {static_cast<float>(pick(0, static_cast<int>(width_) - 1)),
             static_cast<float>(pick(0, static_cast<int>(height_) - 1))};
      total_ = pick(10, 90);
    } else if (roll < 90) {
      kind_ = Kind::Flick;
      const float angle = static_cast<float>(pick(0, 359)) * 3.14159265f / 180.0f;
      const float length = static_cast<float>(pick(150, 600));
      to_ = from_ + eng::Vec2{std::cos(angle), std::sin(angle)} * length;
      total_ = pick(3, 6);
    } else {
      kind_ = Kind::Rest;
      from_ = to_ = at_;
      total_ = pick(10, 120);
    }
    left_ = total_;
  }
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

  std::mt19937 random_;
  float width_, height_;
  Kind kind_ = Kind::Rest;
  eng::Vec2 from_, to_, at_;
  int total_ = 0, left_ = 0;
  bool down_ = false;
};

std::vector<std::string> sceneNames(const std::string& content) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(fs::path(content) / "scenes", ec))
    if (e.is_regular_file() && e.path().extension() == ".json") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) {
    std::fprintf(stderr, "usage: %s [--seed N] [--minutes M] [--scene-seconds S] [--content DIR]\n", argv[0]);
    return 2;
  }
  eng::HeadlessBackend backend;
  const tools::ScratchFolder scratch("starwisp-monkey");
  if (scratch.failed("monkey")) return 2;
  const fs::path data = scratch.path();

  double simulated = 0;
  std::string scene = "(start)";
  std::string firstError;
  eng::Log::setSink([&](eng::LogLevel level, std::string_view line) {
    if (level == eng::LogLevel::Error && firstError.empty())
      firstError = "at " + std::to_string(simulated) + " s, in " + scene + ": " + std::string(line);
  });

  int status = 0;
  {
    eng::World world(backend, {.contentDir = o.content, .dataDir = data.string()});
    // The interface texts, as the game's main loads them.
    if (!LocalizationGame::loadTable(world.contentDir())) return 2;
    LocalizationGame::setEnglish();
    const std::vector<std::string> scenes = sceneNames(world.contentDir());
    if (scenes.empty()) {
      std::fprintf(stderr, "monkey: no scenes in %s/scenes\n", world.contentDir().c_str());
      return 2;
    }
    Monkey monkey(o.seed, static_cast<float>(backend.screenWidth()),
                  static_cast<float>(backend.screenHeight()));
    const long framesPerVisit =
        std::max(3L, static_cast<long>(o.sceneSeconds / eng::HeadlessBackend::kFrameSeconds));
    const long totalFrames = static_cast<long>(o.minutes * 60 / eng::HeadlessBackend::kFrameSeconds);

    std::vector<std::size_t> baseline(scenes.size(), 0);  // each scene's heap in the second round
    std::size_t lowest = SIZE_MAX, highest = 0;
    std::string growth;
    long frame = 0;
    int visits = 0, sceneChanges = 0;  // scenes the game itself loaded (a death, a part finished)
    for (std::size_t v = 0; frame < totalFrames && firstError.empty() && growth.empty(); ++v) {
      const std::size_t index = v % scenes.size();
      const std::size_t round = v / scenes.size();
      scene = scenes[index];
      world.loadSceneNow(scene);
      eng::ObjectRef player = world.findByName("Player");
      ++visits;
      for (long f = 0; f < framesPerVisit && frame < totalFrames && firstError.empty(); ++f, ++frame) {
        bool down = false;
        eng::Vec2 at;
        monkey.next(down, at);
        backend.setPointer(down, at);
        eng::runFrame(backend, world);
        // A scene the game loaded itself (a death, a finished part) brings a new player.
        if (eng::Object* now = world.findByName("Player"); now && now != player.get()) {
          ++sceneChanges;
          player = now;
        }
        simulated = static_cast<double>(frame + 1) * eng::HeadlessBackend::kFrameSeconds;
        if (f != 1 || round == 0) continue;
        // Two frames into the visit: the scene is built and the previous one gone.
        const std::size_t heap = liveHeapBytes();
        lowest = std::min(lowest, heap);
        highest = std::max(highest, heap);
        if (round == 1) {
          baseline[index] = heap;
        } else if (static_cast<double>(heap) > 1.05 * static_cast<double>(baseline[index])) {
          growth = "the heap in " + scene + " grew from " + std::to_string(baseline[index]) + " to " +
                   std::to_string(heap) + " bytes (round " + std::to_string(round + 1) + ", at " +
                   std::to_string(simulated) + " s)";
        }
      }
    }
    std::printf(
        "monkey: seed %u, %.1f simulated minutes, %ld frames, %d visits of %zu scenes, %d scene loads by the "
        "game",
        o.seed, static_cast<double>(frame) * eng::HeadlessBackend::kFrameSeconds / 60, frame, visits,
        scenes.size(), sceneChanges);
    if (highest > 0)
      std::printf(
          "; live heap after warm-up %zu to %zu bytes (%+.2f %%)", lowest, highest,
          100.0 * (static_cast<double>(highest) - static_cast<double>(lowest)) / static_cast<double>(lowest));
    std::printf("\n");
    if (!firstError.empty()) {
      std::fprintf(stderr, "monkey: seed %u: error line %s\n", o.seed, firstError.c_str());
      status = 1;
    }
    if (!growth.empty()) {
      std::fprintf(stderr, "monkey: seed %u: %s\n", o.seed, growth.c_str());
      status = 1;
    }
    if (highest == 0 && status == 0) std::printf("monkey: too short to compare the heap after the warm-up\n");
  }
  eng::Log::setSink({});
  return status;
}
