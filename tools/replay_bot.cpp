// Plays a world, or the whole game, from a plan of moves by driving the pointer as a player would
// (drags that push the wisp towards each waypoint, flicks for dashes, taps on buttons), headless,
// and writes the pointer recording that
// `game --replay` and the tests play back. The plan is only the author's help; the recording is
// the product, and it replays the same run frame for frame.
//
//   replay_bot PLAN OUT [--content DIR] [--max-seconds S]
//
// Plan (one command a line, '#' starts a comment):
//   start SCENE            the scene the run begins in
//   include PLAN           the scenes of another plan (a path beside this one; its start and finish
//                          are not used), to chain worlds into one run
//   scene SCENE            the moves below are played in SCENE (again from the top after a death)
//   goto X Y [TOL]         steer to the world point (X, Y) until within TOL (0.35) units
//   once goto X Y [TOL]    the same, only on the first try of the scene
//   dash ANGLE             flick towards ANGLE degrees (0 right, 90 up)
//   wait S                 keep still for S real seconds
//   waitopen NAME [K]      keep still until the double platform NAME (or pair K of the plate row
//                          NAME) is fully open
//   waitnext NAME [K]      the same, but for its next opening: first it must be seen closing
//   waitnear NAME X Y [TOL]  keep still until the object NAME is within TOL (0.3) units of (X, Y)
//   waitclear NAME X Y R   keep still until the object NAME is at least R units from (X, Y)
//   waitrot NAME DEG       keep still until the object NAME is turned to DEG degrees (a quarter-turn
//                          platform's step)
//   waithidden NAME I      keep still until child I of NAME (a blinking block group) is hidden
//   waitshown NAME I       keep still until child I of NAME is shown
//   tap NAME               press and release the middle of the interface element NAME once it is
//                          shown (a scene without a wisp plays only taps and waits)
//   after CMD              CMD (a tap or a wait) is played once the part is complete, on its level
//                          complete screen
//   finish S [SCENE]       after the level complete screen is up (or once SCENE is loaded), run S
//                          seconds more and stop

#include "scratch_folder.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/body.hpp"
#include "engine/platform/frame_loop.hpp"
#include "engine/platform/headless/headless_backend.hpp"
#include "engine/platform/recording_backend.hpp"
#include "engine/ui/rect.hpp"
#include "game/flow/GameIdentity.hpp"
#include "game/flow/LocalizationGame.hpp"
#include "game/player/PlayerController.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Command {
  std::string verb;
  float a = 0, b = 0, tol = 0.35f;
  std::string name;
  bool once = false;
  bool after = false;
};

struct Plan {
  std::string start;
  std::map<std::string, std::vector<Command>> scenes;
  float finishSeconds = 3;
  std::string finishScene;
};

// `depth` > 0: a plan included by another, read for its scenes only.
bool readPlan(const std::string& path, Plan& plan, std::string& error, int depth = 0) {
  const bool included = depth > 0;
  if (depth > 8) {
    error = path + ": plans include each other in a loop";
    return false;
  }
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  std::string line, scene;
  for (int n = 1; std::getline(in, line); ++n) {
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream w(line);
    Command c;
    if (!(w >> c.verb)) continue;
    if (c.verb == "once" || c.verb == "after") {
      (c.verb == "once" ? c.once : c.after) = true;
      w >> c.verb;
    }
    // Only taps and waits can wait for the level complete screen.
    const bool allowed = !c.after || c.verb == "tap" || c.verb == "wait";
    bool ok = true;
    std::string word;
    float seconds = 0;
    if (c.verb == "start")
      ok = static_cast<bool>(w >> word);
    else if (c.verb == "finish")
      ok = static_cast<bool>(w >> seconds);
    else if (c.verb == "scene")
      ok = static_cast<bool>(w >> scene);
    else if (c.verb == "include") {
      ok = static_cast<bool>(w >> word);
      if (ok &&
          !readPlan((std::filesystem::path(path).parent_path() / word).string(), plan, error, depth + 1))
        return false;
    } else if (c.verb == "tap")
      ok = static_cast<bool>(w >> c.name);
    else if (c.verb == "goto") {
      ok = static_cast<bool>(w >> c.a >> c.b);
      if (ok && !(w >> c.tol)) c.tol = 0.35f;
    } else if (c.verb == "waitnear") {
      ok = static_cast<bool>(w >> c.name >> c.a >> c.b);
      if (ok && !(w >> c.tol)) c.tol = 0.3f;
    } else if (c.verb == "dash" || c.verb == "wait")
      ok = static_cast<bool>(w >> c.a);
    else if (c.verb == "waitopen" || c.verb == "waitnext") {
      ok = static_cast<bool>(w >> c.name);
      if (ok && !(w >> c.a)) c.a = 0;
    } else if (c.verb == "waitrot" || c.verb == "waithidden" || c.verb == "waitshown")
      ok = static_cast<bool>(w >> c.name >> c.a);
    else if (c.verb == "waitclear")
      ok = static_cast<bool>(w >> c.name >> c.a >> c.b >> c.tol);
    else
      ok = false;
    if (!ok || !allowed) {
      error = path + ": line " + std::to_string(n) + ": cannot read \"" + line + "\"" +
              (allowed ? "" : " (\"after\" takes a tap or a wait)");
      return false;
    }
    if (!included && c.verb == "start") plan.start = word;
    if (!included && c.verb == "finish") {
      plan.finishSeconds = seconds;
      w >> plan.finishScene;
    }
    if (c.verb != "start" && c.verb != "scene" && c.verb != "finish" && c.verb != "include") {
      if (scene.empty()) {
        error = path + ": line " + std::to_string(n) + ": a move before any \"scene\"";
        return false;
      }
      plan.scenes[scene].push_back(c);
    }
  }
  if (!included && plan.start.empty()) {
    error = path + ": no \"start SCENE\"";
    return false;
  }
  return true;
}

// The pointer as a hand moves it.
class Hand {
 public:
  static constexpr float kStep = 9;    // pixels a frame while steering: a push every other frame
  static constexpr float kFlick = 45;  // pixels in the flick frame

  explicit Hand(eng::HeadlessBackend& b) : b_(b), centre_{b.screenWidth() * 0.5f, b.screenHeight() * 0.5f} {}

  void lift() {
    down_ = false;
    b_.setPointer(false, at_);
  }
  void still() { b_.setPointer(down_, at_); }
  void press(eng::Vec2 at) {
    down_ = true;
    at_ = at;
    b_.setPointer(true, at_);
  }
  // One frame of a drag towards `degrees`.
  void steer(float degrees) {
    const eng::Vec2 d = eng::Vec2::fromAngle(degrees) * kStep;
    const eng::Vec2 next = at_ + d;
    if (!down_ || next.x < 20 || next.y < 20 || next.x > b_.screenWidth() - 20 ||
        next.y > b_.screenHeight() - 20) {
      if (down_) {  // lift and put the finger down again in the middle
        lift();
        return;
      }
      down_ = true;
      at_ = centre_;
    } else {
      at_ = next;
    }
    b_.setPointer(true, at_);
  }
  // The frames of a flick: 0 lift, 1 press, 2 steer, 3 fast move, 4 release.
  void flick(int phase, float degrees) {
    const eng::Vec2 d = eng::Vec2::fromAngle(degrees);
    switch (phase) {
      case 0:
        lift();
        break;
      case 1:
        down_ = true;
        at_ = centre_;
        b_.setPointer(true, at_);
        break;
      case 2:
        at_ = at_ + d * kStep;
        b_.setPointer(true, at_);
        break;
      case 3:
        at_ = at_ + d * kFlick;
        b_.setPointer(true, at_);
        break;
      default:
        lift();
        break;
    }
  }

 private:
  eng::HeadlessBackend& b_;
  eng::Vec2 centre_;
  eng::Vec2 at_;
  bool down_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s PLAN OUT [--content DIR] [--max-seconds S]\n", argv[0]);
    return 2;
  }
  std::string content, error;
  double maxSeconds = 600;
  bool verbose = false;
  for (int i = 3; i + 1 < argc; i += 2) {
    const std::string opt = argv[i];
    if (opt == "--content")
      content = argv[i + 1];
    else if (opt == "--max-seconds")
      maxSeconds = std::atof(argv[i + 1]);
    else if (opt == "--verbose")
      verbose = std::string(argv[i + 1]) == "1";
    else {
      std::fprintf(stderr, "%s: unknown option \"%s\"\n", argv[0], opt.c_str());
      return 2;
    }
  }
  Plan plan;
  if (!readPlan(argv[1], plan, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }

  const tools::ScratchFolder scratch("starwisp-replay-bot");
  if (scratch.failed("replay_bot")) return 2;
  const std::string& data = scratch.path();
  eng::HeadlessBackend backend;
  eng::RecordingBackend recorder(backend, argv[2], identity::kReplayMagic);
  eng::World world(recorder, {.contentDir = content, .dataDir = data});
  if (!LocalizationGame::loadTable(world.contentDir())) return 1;
  LocalizationGame::setEnglish();
  if (!world.loadSceneNow(plan.start)) return 1;

  constexpr int kMaxTries = 10;
  Hand hand(backend);
  std::map<std::string, int> tries;
  std::string scene;
  eng::Handle<PlayerController> current;
  std::size_t next = 0;
  bool reported = false;  // the try's death or completion has been told (--verbose)
  int phase = 0;
  double phaseStart = 0;
  double finishAt = -1;
  const auto frames = static_cast<long>(maxSeconds / eng::HeadlessBackend::kFrameSeconds);
  long f = 0;
  for (; f < frames; ++f) {
    const double now = world.time().realTime();
    auto* player = world.findByType<PlayerController>();
    const bool complete = player && player->DevuelveNivelCompletado();
    if (verbose && player && player->DevuelveMuerto() && !reported) {
      const eng::Vec3 at = player->object().position();
      std::fprintf(stderr, "%s: died at (%.2f, %.2f) on move %zu\n", scene.c_str(), at.x, at.y, next);
      reported = true;
    }
    if (verbose && complete && !reported) {
      std::fprintf(stderr, "%s: completed at %.2f s\n", scene.c_str(), now);
      reported = true;
    }
    // A new scene, or the same one again after a death (a new wisp).
    if ((player && player != current.get()) || (!player && world.sceneName() != scene)) {
      current = player;
      scene = world.sceneName();
      reported = false;
      if (++tries[scene] > kMaxTries) {
        std::fprintf(stderr, "%s: %s still unsolved after %d tries: the plan does not get through it\n",
                     argv[1], scene.c_str(), kMaxTries);
        return 1;
      }
      next = 0;
      phase = 0;
      hand.lift();
    }
    const eng::Object* screen = world.findByName("CanvasLevelComplete");
    if (plan.finishScene.empty() ? screen && screen->child(5) && screen->child(5)->activeSelf()
                                 : scene == plan.finishScene) {
      if (finishAt < 0) finishAt = now + plan.finishSeconds;
      if (now >= finishAt) break;
    }
    const std::vector<Command>& moves = plan.scenes[scene];
    while (next < moves.size() && moves[next].once && tries[scene] > 1) ++next;
    if (complete)  // the part's own moves are over; its level complete screen's taps follow
      while (next < moves.size() && !moves[next].after) ++next;
    const bool playing = player && !player->DevuelvePausado() && !player->DevuelveMuerto() && !complete;
    const bool tapping = next < moves.size() && (complete || !player) &&
                         (moves[next].verb == "tap" || moves[next].verb == "wait");
    if (next >= moves.size() || (moves[next].after && !complete) || !(playing || tapping)) {
      hand.lift();
      eng::runFrame(recorder, world);
      continue;
    }
    const Command& c = moves[next];
    auto done = [&] {
      ++next;
      phase = 0;
    };
    if (c.verb == "tap") {
      const eng::Object* o = world.findByName(c.name);
      const auto* rect = o && o->activeInHierarchy() ? o->getBehaviour<eng::Rect>() : nullptr;
      if (!rect) {
        hand.lift();
      } else if (phase == 0) {
        hand.press(rect->screenRect().center());
        phase = 1;
      } else {
        hand.lift();
        done();
      }
    } else if (c.verb == "goto") {
      const eng::Vec2 p = player->object().position().xy();
      const auto* body = player->object().getBehaviour<eng::Body>();
      const eng::Vec2 v = body ? body->velocity() : eng::Vec2{};
      const eng::Vec2 delta = eng::Vec2{c.a, c.b} - p;
      const float dist = delta.length();
      if (dist < c.tol) {
        done();
        hand.still();
      } else {
        const float speed = std::min(player->DevuelveMaxSpeed() * 0.9f, dist * 2.5f);
        const eng::Vec2 err = delta.normalized() * speed - v;
        if (err.length() > 0.25f)
          hand.steer(std::atan2(err.y, err.x) * eng::kRadToDeg);
        else
          hand.still();
      }
    } else if (c.verb == "dash") {
      hand.flick(phase++, c.a);
      if (phase > 4) done();
    } else if (c.verb == "wait") {
      hand.lift();
      if (phase == 0) {
        phaseStart = now;
        phase = 1;
      } else if (now - phaseStart >= c.a) {
        done();
      }
    } else if (c.verb == "waitopen" || c.verb == "waitnext") {
      hand.lift();
      // The plate whose height tells: child 0 of a double platform, plate A of pair K of a row.
      eng::Object* gate = world.findByName(c.name);
      if (gate && c.a > 0) gate = gate->child(static_cast<std::size_t>(c.a) - 1);
      eng::Object* plate = gate ? gate->child(0) : nullptr;
      if (!plate) {
        std::fprintf(stderr, "%s: no double platform or plate row \"%s\" (pair %g) in %s\n", argv[1],
                     c.name.c_str(), c.a, scene.c_str());
        return 1;
      }
      const bool open = plate->localScale().y <= 0.1001f;
      if (!open) phase = 1;
      if (open && (c.verb == "waitopen" || phase == 1)) done();
    } else if (c.verb == "waitrot" || c.verb == "waithidden" || c.verb == "waitshown" ||
               c.verb == "waitnear" || c.verb == "waitclear") {
      hand.lift();
      eng::Object* o = world.findByName(c.name);
      eng::Object* group = o && (c.verb == "waithidden" || c.verb == "waitshown")
                               ? o->child(static_cast<std::size_t>(c.a))
                               : o;
      if (!group) {
        std::fprintf(stderr, "%s: no object \"%s\" for %s in %s\n", argv[1], c.name.c_str(), c.verb.c_str(),
                     scene.c_str());
        return 1;
      }
      const float away = (o->position().xy() - eng::Vec2{c.a, c.b}).length();
      if (c.verb == "waitrot") {
        const float off = std::remainder(o->rotation() - c.a, 360.0f);
        if (std::abs(off) < 1) done();
      } else if (c.verb == "waithidden" || c.verb == "waitshown") {
        if (group->activeSelf() == (c.verb == "waitshown")) done();
      } else if (c.verb == "waitnear" ? away < c.tol : away >= c.tol) {
        done();
      }
    }
    eng::runFrame(recorder, world);
  }
  if (!recorder.save()) return 1;
  std::printf("%s: %ld frames (%.1f s)", argv[2], f, f * eng::HeadlessBackend::kFrameSeconds);
  for (const auto& [name, n] : tries) std::printf(", %s x%d", name.c_str(), n);
  std::printf("\n");
  if (finishAt < 0) {
    std::fprintf(stderr, "the run never reached the level complete screen (ended in %s)\n", scene.c_str());
    return 1;
  }
  return 0;
}
