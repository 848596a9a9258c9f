// Cost of one physics step through the bridge, against a bare Box2D world doing the same work:
// N dynamic circles pushed by a behaviour every step, N/5 boxes moved by setting their position,
// N/5 boxes turned every step, N/10 trigger areas, inside four walls. Reports microseconds per step
// for both and their ratio (the bridge's overhead: syncing transforms, recording events, writing
// poses back, and the frame around the step).

#include "engine/core/world.hpp"
#include "engine/physics/body.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/circle_collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/platform/headless/headless_backend.hpp"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <vector>

namespace {

constexpr float kDt = eng::Time::kFixedStep;
constexpr float kRadius = 0.25f;
constexpr float kPush = 5.0f;
constexpr float kDrag = 1.0f;
constexpr eng::Vec2 kMovedSize{0.8f, 0.2f};
constexpr eng::Vec2 kTurnedSize{1.0f, 0.2f};
constexpr eng::Vec2 kAreaSize{2.0f, 2.0f};

// The push of circle i in step k: the same in both worlds.
eng::Vec2 pushOf(int i, int k) {
  const float degrees = static_cast<float>((i * 73 + k * 29) % 360);
  return eng::Vec2::fromAngle(degrees) * kPush;
}
float moveOffset(int i, int k) { return std::sin(0.05f * static_cast<float>(k) + static_cast<float>(i)); }

// Where everything stands: a square room holding a grid of cells.
struct Layout {
  explicit Layout(int n) : n(n) {
    const int cells = n + 2 * (n / 5) + n / 10;
    side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(cells))));
    half = side * kCell * 0.5f;
  }
  eng::Vec2 cell(int index) const {
    const int cx = index % side, cy = index / side;
    return {-half + (cx + 0.5f) * kCell, -half + (cy + 0.5f) * kCell};
  }
  eng::Vec2 circle(int i) const { return cell(i); }
  eng::Vec2 moved(int i) const { return cell(n + i); }
  eng::Vec2 turned(int i) const { return cell(n + n / 5 + i); }
  eng::Vec2 area(int i) const { return cell(n + 2 * (n / 5) + i); }
  static constexpr float kCell = 1.5f;
  int n, side;
  float half;
};

// ------------------------------------------------------------------ through the bridge

class BenchPusher : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<BenchPusher>&) {}
  int index = 0;
  int* stepCount = nullptr;

 protected:
  void onStart() override { body_ = object().getBehaviour<eng::Body>(); }
  void onPhysicsStep() override { body_->addForce(pushOf(index, *stepCount)); }

 private:
  eng::Body* body_ = nullptr;
};
ENGINE_REGISTER_TYPE(BenchPusher);

class BenchMover : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<BenchMover>&) {}
  int index = 0;
  eng::Vec2 home;
  int* stepCount = nullptr;

 protected:
  void onPhysicsStep() override { object().setPosition(home + eng::Vec2{moveOffset(index, *stepCount), 0}); }
};
ENGINE_REGISTER_TYPE(BenchMover);

class BenchSpinner : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<BenchSpinner>&) {}

 protected:
  void onPhysicsStep() override { object().setRotation(object().rotation() + 90.0f * kDt); }
};
ENGINE_REGISTER_TYPE(BenchSpinner);

// The last behaviour created: counts the steps after every other behaviour has run.
class BenchStepCounter : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<BenchStepCounter>&) {}
  int steps = 0;

 protected:
  void onPhysicsStep() override { ++steps; }
};
ENGINE_REGISTER_TYPE(BenchStepCounter);

struct BridgeScene {
  explicit BridgeScene(int n)
      : world(backend,
              {.contentDir = {},
               .dataDir = (std::filesystem::temp_directory_path() / "starwisp-bench-physics").string()}) {
    backend.setFrameSeconds(kDt);  // one physics step per frame
    const Layout layout(n);
    auto wall = [&](eng::Vec2 at, eng::Vec2 size) {
      eng::Object& o = world.createObject("Wall");
      o.setPosition(at);
      o.addComponent<eng::BoxCollider>().size = size;
    };
    const float h = layout.half + 0.5f, len = 2 * layout.half + 2;
    wall({0, -h}, {len, 1});
    wall({0, h}, {len, 1});
    wall({-h, 0}, {1, len});
    wall({h, 0}, {1, len});
    eng::Object& counterObject = world.createObject("Steps");
    int* steps = &counter;
    for (int i = 0; i < n; ++i) {
      eng::Object& o = world.createObject("Circle");
      o.setPosition(layout.circle(i));
      auto& b = o.addComponent<eng::Body>();
      b.linearDrag = kDrag;
      o.addComponent<eng::CircleCollider>().radius = kRadius;
      auto& p = o.addComponent<BenchPusher>();
      p.index = i;
      p.stepCount = steps;
    }
    for (int i = 0; i < n / 5; ++i) {
      eng::Object& o = world.createObject("Moved");
      o.setPosition(layout.moved(i));
      o.addComponent<eng::BoxCollider>().size = kMovedSize;
      auto& m = o.addComponent<BenchMover>();
      m.index = i;
      m.home = layout.moved(i);
      m.stepCount = steps;
    }
    for (int i = 0; i < n / 5; ++i) {
      eng::Object& o = world.createObject("Turned");
      o.setPosition(layout.turned(i));
      o.addComponent<eng::BoxCollider>().size = kTurnedSize;
      o.addComponent<BenchSpinner>();
    }
    for (int i = 0; i < n / 10; ++i) {
      eng::Object& o = world.createObject("Area");
      o.setPosition(layout.area(i));
      auto& c = o.addComponent<eng::BoxCollider>();
      c.size = kAreaSize;
      c.isTrigger = true;
    }
    stepCounter = &counterObject.addComponent<BenchStepCounter>();
  }
  void step() {
    world.frame();
    counter = stepCounter->steps;
  }

  eng::HeadlessBackend backend;
  eng::World world;
  BenchStepCounter* stepCounter = nullptr;
  int counter = 0;
};

// ------------------------------------------------------------------ bare Box2D

struct BareScene {
  explicit BareScene(int n) : world(b2Vec2(0, 0)), n(n) {
    world.SetAllowSleeping(false);
    const Layout layout(n);
    auto box = [&](eng::Vec2 at, eng::Vec2 size, bool sensor) {
      b2BodyDef def;
      def.position.Set(at.x, at.y);
      b2Body* b = world.CreateBody(&def);
      b2PolygonShape shape;
      shape.SetAsBox(0.5f * size.x, 0.5f * size.y);
      b2FixtureDef fd;
      fd.shape = &shape;
      fd.density = 0;
      fd.friction = 0.4f;
      fd.isSensor = sensor;
      b->CreateFixture(&fd);
      return b;
    };
    const float h = layout.half + 0.5f, len = 2 * layout.half + 2;
    box({0, -h}, {len, 1}, false);
    box({0, h}, {len, 1}, false);
    box({-h, 0}, {1, len}, false);
    box({h, 0}, {1, len}, false);
    for (int i = 0; i < n; ++i) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.allowSleep = false;
      def.linearDamping = kDrag;
      def.angularDamping = 0.05f;
      const eng::Vec2 at = layout.circle(i);
      def.position.Set(at.x, at.y);
      b2Body* b = world.CreateBody(&def);
      b2CircleShape shape;
      shape.m_radius = kRadius;
      b2FixtureDef fd;
      fd.shape = &shape;
      fd.density = 0;
      fd.friction = 0.4f;
      b->CreateFixture(&fd);
      b2MassData md;
      md.mass = 1;
      md.center.SetZero();
      md.I = 0.5f * kRadius * kRadius;
      b->SetMassData(&md);
      circles.push_back(b);
    }
    for (int i = 0; i < n / 5; ++i) {
      moved.push_back(box(layout.moved(i), kMovedSize, false));
      homes.push_back(layout.moved(i));
    }
    for (int i = 0; i < n / 5; ++i) turned.push_back(box(layout.turned(i), kTurnedSize, false));
    for (int i = 0; i < n / 10; ++i) box(layout.area(i), kAreaSize, true);
  }
  void step() {
    for (int i = 0; i < n; ++i) {
      const eng::Vec2 f = pushOf(i, counter);
      circles[i]->ApplyForceToCenter(b2Vec2(f.x, f.y), true);
    }
    for (std::size_t i = 0; i < moved.size(); ++i)
      moved[i]->SetTransform(b2Vec2(homes[i].x + moveOffset(static_cast<int>(i), counter), homes[i].y), 0);
    for (b2Body* b : turned) b->SetTransform(b->GetPosition(), b->GetAngle() + 90.0f * kDt * eng::kDegToRad);
    world.Step(kDt, 8, 3);
    ++counter;
  }

  b2World world;
  int n;
  int counter = 0;
  std::vector<b2Body*> circles, moved, turned;
  std::vector<eng::Vec2> homes;
};

// Mean seconds per step of `steps` steps in a row, so that each world runs with its own data in cache.
template <class Scene>
double timeSteps(Scene& scene, int steps) {
  using Clock = std::chrono::steady_clock;
  const auto t0 = Clock::now();
  for (int i = 0; i < steps; ++i) scene.step();
  return std::chrono::duration<double>(Clock::now() - t0).count() / steps;
}

void BM_BareBox2D(benchmark::State& state) {
  BareScene bare(static_cast<int>(state.range(0)));
  for (int i = 0; i < 30; ++i) bare.step();
  for (auto _ : state) bare.step();
}
BENCHMARK(BM_BareBox2D)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The bridge. The ratio to the bare world comes from rounds of a block of bridge steps followed by
// a block of bare steps (blocks, not single steps: interleaving every step would make the two worlds
// evict each other's data from the caches); the median round is reported, which keeps the figure
// steady on a busy machine.
void BM_PhysicsBridge(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int block = n >= 4000 ? 20 : n >= 1000 ? 50 : 100;
  BridgeScene bridge(n);
  BareScene bare(n);
  for (int i = 0; i < 30; ++i) {
    bridge.step();
    bare.step();
  }
  for (auto _ : state) bridge.step();
  std::vector<double> bridgeTimes, bareTimes, ratios;
  for (int round = 0; round < 7; ++round) {
    bridgeTimes.push_back(timeSteps(bridge, block));
    bareTimes.push_back(timeSteps(bare, block));
    ratios.push_back(bridgeTimes.back() / bareTimes.back());
  }
  state.counters["bridge_us"] = median(bridgeTimes) * 1e6;
  state.counters["bare_us"] = median(bareTimes) * 1e6;
  state.counters["ratio"] = median(ratios);
}
BENCHMARK(BM_PhysicsBridge)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace
