// A crowded scene on bare Box2D, built into one loadable module per Box2D library (the project's
// patched one and Debian's as it ships), so that one benchmark run can step both in turn
// (bench/box2d_library_bench.cpp). The module's copy of Box2D is hidden inside it; only the four
// functions below are seen from outside.
//
// The scene has what the game's moving scenery has, far more of it: in a field of cells 6 m apart,
// per cell a kinematic bar travelling to and fro and one turning (neither touches anything), a
// static plate that grows and shrinks every step (its shape set anew, then its body's transform
// set, as the engine does), and on every fourth cell a dynamic circle pushed around its cell,
// bouncing off the plate.

#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <vector>

#define SCENE_API extern "C" __attribute__((visibility("default")))

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kCell = 6;
constexpr float kPi = 3.14159265f;

struct Scene {
  b2World world{b2Vec2(0, 0)};
  std::vector<b2Body*> movers, plates, circles;
  int step = 0;
};

b2Body* makeBody(b2World& world, b2BodyType type, b2Vec2 at) {
  b2BodyDef def;
  def.type = type;
  def.position = at;
  return world.CreateBody(&def);
}

void addBox(b2Body* body, float hx, float hy, float density) {
  b2PolygonShape box;
  box.SetAsBox(hx, hy);
  body->CreateFixture(&box, density);
}

}  // namespace

SCENE_API void* box2d_scene_create(int cells) {
  auto scene = std::make_unique<Scene>();
  const int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(cells))));
  for (int i = 0; i < cells; ++i) {
    const b2Vec2 c(kCell * static_cast<float>(i % cols), kCell * static_cast<float>(i / cols));
    b2Body* mover = makeBody(scene->world, b2_kinematicBody, c + b2Vec2(-2, 2));
    addBox(mover, 0.5f, 0.15f, 0);
    scene->movers.push_back(mover);
    b2Body* spinner = makeBody(scene->world, b2_kinematicBody, c + b2Vec2(2, 2));
    addBox(spinner, 0.8f, 0.1f, 0);
    spinner->SetAngularVelocity(kPi / 2);
    b2Body* plate = makeBody(scene->world, b2_staticBody, c + b2Vec2(0, -1.5f));
    addBox(plate, 0.5f, 0.5f, 0);
    scene->plates.push_back(plate);
    if (i % 4 == 0) {
      b2Body* circle = makeBody(scene->world, b2_dynamicBody, c + b2Vec2(-1.5f, -1.5f));
      b2CircleShape round;
      round.m_radius = 0.3f;
      circle->CreateFixture(&round, 1)->SetRestitution(0.5f);
      circle->SetLinearDamping(1);
      scene->circles.push_back(circle);
    }
  }
  return scene.release();
}

SCENE_API void box2d_scene_step(void* handle, int steps) {
  auto& s = *static_cast<Scene*>(handle);
  for (int k = 0; k < steps; ++k, ++s.step) {
    const float phase = static_cast<float>(s.step) * kDt;
    // Movers reverse every second; plates breathe between half and one and a half times their size.
    const float speed = (s.step / 60) % 2 == 0 ? 1.5f : -1.5f;
    for (b2Body* m : s.movers) m->SetLinearVelocity(b2Vec2(speed, 0));
    const float half = 0.5f + 0.25f * std::sin(2 * phase);
    for (b2Body* p : s.plates) {
      static_cast<b2PolygonShape*>(p->GetFixtureList()->GetShape())->SetAsBox(half, 0.4f);
      p->SetTransform(p->GetPosition(), 0);
    }
    for (std::size_t i = 0; i < s.circles.size(); ++i) {
      const float a = phase + static_cast<float>(i);
      s.circles[i]->ApplyForceToCenter(b2Vec2(std::cos(a), std::sin(a)), true);
    }
    s.world.Step(kDt, 8, 3);
  }
}

// The sum of the circles' coordinates: what the two libraries made of the same scene.
SCENE_API double box2d_scene_checksum(void* handle) {
  double sum = 0;
  for (b2Body* c : static_cast<Scene*>(handle)->circles) sum += c->GetPosition().x + c->GetPosition().y;
  return sum;
}

SCENE_API void box2d_scene_destroy(void* handle) { delete static_cast<Scene*>(handle); }
