// A crowded physics scene built on the engine as a game would build it, against the same scene on
// bare Box2D in this binary (the floor). Arena 40 x 40 inside four static walls; N dynamic circles
// pushed every step in a turning direction and held to a top speed; N/5 kinematic boxes travelling
// to and fro by move-towards; N/5 kinematic boxes turning at 90 degrees per second; N/10 trigger
// circles counting the circles that enter them.
//
// Each benchmark runs the steps of both worlds in alternating blocks (a block of engine steps, then
// a block of bare steps, so that each world has its own data in cache and a busy machine weighs on
// both alike) and reports processor microseconds per step for both, the ratio (the median over the blocks),
// the per-body figures, and what the worlds did: the trigger entries, the circles' mean speed (a
// free circle settles near 1.8) and how many circles left the arena (0).

#include "bench/bench_support.hpp"

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/body.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/circle_collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/platform/frame_loop.hpp"
#include "engine/platform/headless/headless_backend.hpp"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

namespace {

constexpr float kDt = eng::Time::kFixedStep;
constexpr float kHalfArena = 20;
constexpr float kCircleRadius = 0.2f;
constexpr float kCircleFriction = 0.6f;
constexpr float kOtherFriction = 0.4f;  // the collider default, on both sides
constexpr float kPush = 5;
constexpr float kTopSpeed = 4;
constexpr float kDrag = 1;
constexpr eng::Vec2 kMoverSize{1, 0.3f};
constexpr float kMoverReach = 1.5f;
constexpr float kMoverSpeed = 2;
constexpr eng::Vec2 kSpinnerSize{1, 0.2f};
constexpr float kSpinDegrees = 90;
constexpr float kTriggerRadius = 0.5f;
constexpr int kStepsPerBlock = 100;
constexpr double kMostRatio = 1.10;  // the engine's step against bare Box2D's

// Item j of m laid out in a square grid filling [-half, half]^2.
eng::Vec2 grid(int m, int j, float half) {
  const int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(m))));
  const float cell = 2 * half / static_cast<float>(cols);
  return {-half + (static_cast<float>(j % cols) + 0.5f) * cell,
          -half + (static_cast<float>(j / cols) + 0.5f) * cell};
}

eng::Vec2 pushOf(int i, int step) {
  return eng::Vec2::fromAngle(static_cast<float>((i * 37 + step * 3) % 360)) * kPush;
}

eng::Vec2 limited(eng::Vec2 v) {
  const float speed = v.length();
  return speed > kTopSpeed ? v * (kTopSpeed / speed) : v;
}

// The two ends of mover j's track, the first one its start.
void moverEnds(int n, int j, eng::Vec2& from, eng::Vec2& to) {
  const eng::Vec2 c = grid(n / 5, j, 17);
  const eng::Vec2 d = j % 2 == 0 ? eng::Vec2{kMoverReach, 0} : eng::Vec2{0, kMoverReach};
  from = c - d;
  to = c + d;
}

// Walls: centres and sizes.
constexpr struct {
  eng::Vec2 at, size;
} kWalls[] = {{{0, 20.5f}, {42, 1}}, {{0, -20.5f}, {42, 1}}, {{20.5f, 0}, {1, 42}}, {{-20.5f, 0}, {1, 42}}};

struct Outcome {
  int entries = 0;
  double meanSpeed = 0;
  int left = 0;
};

template <class Speeds>
Outcome outcomeOf(int entries, const Speeds& circles) {
  Outcome o;
  o.entries = entries;
  double sum = 0;
  for (const auto& [p, v] : circles) {
    sum += v.length();
    if (std::fabs(p.x) > kHalfArena || std::fabs(p.y) > kHalfArena) ++o.left;
  }
  o.meanSpeed = circles.empty() ? 0 : sum / static_cast<double>(circles.size());
  return o;
}

// ------------------------------------------------------------------ on the engine

struct StressClock {
  int step = 0;
  int entries = 0;
};

class StressCircle : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<StressCircle>&) {}
  int index = 0;
  const StressClock* clock = nullptr;

 protected:
  void onStart() override { body_ = object().getBehaviour<eng::Body>(); }
  void onPhysicsStep() override {
    body_->addForce(pushOf(index, clock->step));
    const eng::Vec2 v = body_->velocity();
    if (v.length() > kTopSpeed) body_->setVelocity(limited(v));
  }

 private:
  eng::Body* body_ = nullptr;
};
ENGINE_REGISTER_TYPE(StressCircle);

class StressMover : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<StressMover>&) {}
  eng::Vec2 target, other;

 protected:
  void onPhysicsStep() override {
    const eng::Vec2 next = eng::Vec2::moveTowards(object().position().xy(), target, kMoverSpeed * kDt);
    object().setPosition(next);
    if (next == target) std::swap(target, other);
  }
};
ENGINE_REGISTER_TYPE(StressMover);

class StressTrigger : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<StressTrigger>&) {}
  StressClock* clock = nullptr;

 protected:
  void onTriggerEnter(eng::Collider&) override { ++clock->entries; }
};
ENGINE_REGISTER_TYPE(StressTrigger);

// Created last: counts the steps once every other behaviour has had its physics step.
class StressStepCounter : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<StressStepCounter>&) {}
  StressClock* clock = nullptr;

 protected:
  void onPhysicsStep() override { ++clock->step; }
};
ENGINE_REGISTER_TYPE(StressStepCounter);

struct EngineScene {
  EngineScene(int n, int continuousCircles)
      : world(backend,
              {.contentDir = {},
               .dataDir = (std::filesystem::temp_directory_path() / "starwisp-bench-physics").string()}) {
    backend.setFrameSeconds(kDt);  // one physics step per frame
    for (const auto& w : kWalls) {
      eng::Object& o = world.createObject("Wall");
      o.setPosition(w.at);
      o.addComponent<eng::BoxCollider>().setSize(w.size);
    }
    for (int i = 0; i < n; ++i) {
      eng::Object& o = world.createObject("Circle");
      o.setPosition(grid(n, i, kHalfArena));
      auto& b = o.addComponent<eng::Body>();
      b.setLinearDrag(kDrag);
      b.setAngularDrag(0);
      b.setGravityScale(0);
      if (i < continuousCircles) b.setCollisionDetection(eng::CollisionDetection::Continuous);
      auto& c = o.addComponent<eng::CircleCollider>();
      c.setRadius(kCircleRadius);
      c.setFriction(kCircleFriction);
      auto& s = o.addComponent<StressCircle>();
      s.index = i;
      s.clock = &clock;
      circles.push_back(&b);
    }
    for (int j = 0; j < n / 5; ++j) {
      eng::Object& o = world.createObject("Mover");
      auto& m = o.addComponent<StressMover>();
      eng::Vec2 from;
      moverEnds(n, j, from, m.target);
      m.other = from;
      o.setPosition(from);
      o.addComponent<eng::Body>().setBodyType(eng::BodyType::Kinematic);
      o.addComponent<eng::BoxCollider>().setSize(kMoverSize);
    }
    for (int j = 0; j < n / 5; ++j) {
      eng::Object& o = world.createObject("Spinner");
      o.setPosition(grid(n / 5, j, 19));
      auto& b = o.addComponent<eng::Body>();
      b.setBodyType(eng::BodyType::Kinematic);
      b.setAngularVelocity(kSpinDegrees);
      o.addComponent<eng::BoxCollider>().setSize(kSpinnerSize);
    }
    for (int j = 0; j < n / 10; ++j) {
      eng::Object& o = world.createObject("Trigger");
      o.setPosition(grid(n / 10, j, 19));
      auto& c = o.addComponent<eng::CircleCollider>();
      c.setRadius(kTriggerRadius);
      c.setTrigger(true);
      o.addComponent<StressTrigger>().clock = &clock;
    }
    world.createObject("Steps").addComponent<StressStepCounter>().clock = &clock;
  }
  // Not inlined, so that an instruction count (valgrind --tool=callgrind) can set the two steps
  // side by side, which a busy machine's timings cannot.
  [[gnu::noinline]] void step() { eng::runFrame(backend, world); }
  Outcome outcome() const {
    std::vector<std::pair<eng::Vec2, eng::Vec2>> states;
    for (const eng::Body* b : circles) states.emplace_back(b->object().position().xy(), b->velocity());
    return outcomeOf(clock.entries, states);
  }

  eng::HeadlessBackend backend;
  eng::World world;
  StressClock clock;
  std::vector<eng::Body*> circles;
};

// ------------------------------------------------------------------ on bare Box2D

struct BareScene : b2ContactListener {
  BareScene(int n, int continuousCircles) : world(b2Vec2(0, 0)), n(n) {
    world.SetAllowSleeping(false);
    world.SetContinuousPhysics(continuousCircles > 0);
    world.SetContactListener(this);
    auto body = [&](b2BodyType type, eng::Vec2 at) {
      b2BodyDef def;
      def.type = type;
      def.position.Set(at.x, at.y);
      def.allowSleep = false;
      return world.CreateBody(&def);
    };
    auto fixture = [&](b2Body* b, const b2Shape& shape, float friction, bool sensor) {
      b2FixtureDef fd;
      fd.shape = &shape;
      fd.density = 0;
      fd.friction = friction;
      fd.isSensor = sensor;
      b->CreateFixture(&fd);
    };
    auto box = [&](b2Body* b, eng::Vec2 size) {
      b2PolygonShape shape;
      shape.SetAsBox(0.5f * size.x, 0.5f * size.y);
      fixture(b, shape, kOtherFriction, false);
    };
    for (const auto& w : kWalls) box(body(b2_staticBody, w.at), w.size);
    for (int i = 0; i < n; ++i) {
      b2Body* b = body(b2_dynamicBody, grid(n, i, kHalfArena));
      b->SetLinearDamping(kDrag);
      b->SetAngularDamping(0);
      b->SetGravityScale(0);
      b->SetBullet(i < continuousCircles);
      b2CircleShape shape;
      shape.m_radius = kCircleRadius;
      fixture(b, shape, kCircleFriction, false);
      b2MassData md;
      md.mass = 1;
      md.center.SetZero();
      md.I = 0.5f * kCircleRadius * kCircleRadius;
      b->SetMassData(&md);
      circles.push_back(b);
    }
    for (int j = 0; j < n / 5; ++j) {
      Mover m;
      eng::Vec2 from;
      moverEnds(n, j, from, m.target);
      m.other = from;
      m.at = from;
      m.body = body(b2_kinematicBody, from);
      box(m.body, kMoverSize);
      movers.push_back(m);
    }
    for (int j = 0; j < n / 5; ++j) {
      b2Body* b = body(b2_kinematicBody, grid(n / 5, j, 19));
      b->SetAngularVelocity(kSpinDegrees * eng::kDegToRad);
      box(b, kSpinnerSize);
    }
    for (int j = 0; j < n / 10; ++j) {
      b2CircleShape shape;
      shape.m_radius = kTriggerRadius;
      fixture(body(b2_staticBody, grid(n / 10, j, 19)), shape, kOtherFriction, true);
    }
  }
  ~BareScene() override { world.SetContactListener(nullptr); }

  void BeginContact(b2Contact* contact) override {
    if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) ++entries;
  }

  [[gnu::noinline]] void step() {
    for (int i = 0; i < n; ++i) {
      b2Body* b = circles[static_cast<std::size_t>(i)];
      const eng::Vec2 f = pushOf(i, stepIndex);
      b->ApplyForceToCenter(b2Vec2(f.x, f.y), true);
      const b2Vec2 v = b->GetLinearVelocity();
      const eng::Vec2 capped = limited({v.x, v.y});
      if (capped.x != v.x || capped.y != v.y) b->SetLinearVelocity(b2Vec2(capped.x, capped.y));
    }
    // A kinematic body travels to where it should stand by the end of the step.
    for (Mover& m : movers) {
      const eng::Vec2 next = eng::Vec2::moveTowards(m.at, m.target, kMoverSpeed * kDt);
      const b2Vec2 p = m.body->GetPosition();
      m.body->SetLinearVelocity(b2Vec2((next.x - p.x) / kDt, (next.y - p.y) / kDt));
      m.at = next;
      if (next == m.target) std::swap(m.target, m.other);
    }
    world.Step(kDt, 8, 3);
    ++stepIndex;
  }
  Outcome outcome() const {
    std::vector<std::pair<eng::Vec2, eng::Vec2>> states;
    for (const b2Body* b : circles) {
      const b2Vec2 p = b->GetPosition(), v = b->GetLinearVelocity();
      states.push_back({{p.x, p.y}, {v.x, v.y}});
    }
    return outcomeOf(entries, states);
  }

  struct Mover {
    b2Body* body = nullptr;
    eng::Vec2 at, target, other;
  };
  b2World world;
  int n;
  int stepIndex = 0;
  int entries = 0;
  std::vector<b2Body*> circles;
  std::vector<Mover> movers;
};

// ------------------------------------------------------------------ the run

// A block's processor seconds, and its wall-clock seconds (the clock of Box2D's own profile).
struct BlockTime {
  double processor = 0, wall = 0;
};

template <class Scene>
BlockTime timeBlock(Scene& scene, int steps) {
  const double t0 = bench::threadSeconds();
  const auto w0 = std::chrono::steady_clock::now();
  for (int i = 0; i < steps; ++i) scene.step();
  return {bench::threadSeconds() - t0,
          std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count()};
}

// Arguments: N, the number of steps, how many circles ask for continuous collision.
void BM_StressScene(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int steps = static_cast<int>(state.range(1));
  const int continuous = static_cast<int>(state.range(2));
  const int bodies = static_cast<int>(std::size(kWalls)) + n + 2 * (n / 5) + n / 10;
  for (auto _ : state) {
    EngineScene engine(n, continuous);
    BareScene bare(n, continuous);
    double engineSeconds = 0, bareSeconds = 0, engineWallSeconds = 0;
    const double simulatedBefore = engine.world.system<eng::PhysicsWorld>().simulationSeconds();
    std::vector<double> ratios;
    for (int done = 0; done < steps; done += kStepsPerBlock) {
      const int block = std::min(kStepsPerBlock, steps - done);
      const BlockTime e = timeBlock(engine, block), b = timeBlock(bare, block);
      engineSeconds += e.processor;
      engineWallSeconds += e.wall;
      bareSeconds += b.processor;
      ratios.push_back(e.processor / b.processor);
    }
    const Outcome eo = engine.outcome(), bo = bare.outcome();
    benchmark::DoNotOptimize(eo);
    benchmark::DoNotOptimize(bo);
    const double engineUs = engineSeconds / steps * 1e6, bareUs = bareSeconds / steps * 1e6;
    // The engine's own work, apart from Box2D's step in its world: what the engine adds per body,
    // whatever the two worlds' diverging play makes Box2D itself do. Box2D's profile is wall-clock
    // time, so it is taken from the engine's wall-clock time (which holds it whole): never below 0,
    // though a busy machine's waits fall on both.
    const double box2dUs =
        (engine.world.system<eng::PhysicsWorld>().simulationSeconds() - simulatedBefore) / steps * 1e6;
    const double engineWallUs = engineWallSeconds / steps * 1e6;
    state.counters["box2d_us"] = box2dUs;
    state.counters["engine_own_ns_per_body"] = (engineWallUs - box2dUs) * 1e3 / bodies;
    state.counters["engine_us"] = engineUs;
    state.counters["bare_us"] = bareUs;
    state.counters["ratio"] = bench::median(ratios);
    state.counters["engine_ns_per_body"] = engineUs * 1e3 / bodies;
    state.counters["extra_ns_per_body"] = (engineUs - bareUs) * 1e3 / bodies;
    state.counters["entries"] = eo.entries;
    state.counters["bare_entries"] = bo.entries;
    state.counters["mean_speed"] = eo.meanSpeed;
    state.counters["bare_mean_speed"] = bo.meanSpeed;
    state.counters["left"] = eo.left;
    state.counters["bare_left"] = bo.left;
    // The engine may add at most a tenth to bare Box2D's step (the counters are not printed then).
    if (const double ratio = state.counters["ratio"]; continuous == 0 && ratio > kMostRatio) {
      char message[96];
      std::snprintf(message, sizeof message, "the engine takes %.3f times bare Box2D's step, over %.2f",
                    ratio, kMostRatio);
      state.SkipWithError(message);
    }
  }
}
BENCHMARK(BM_StressScene)
    ->ArgNames({"n", "steps", "continuous"})
    ->Args({250, 3000, 0})
    ->Args({1000, 3000, 0})
    ->Args({4000, 3000, 0})
    // What one continuous body costs: Box2D then sweeps every dynamic body of the world.
    ->Args({1000, 300, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
