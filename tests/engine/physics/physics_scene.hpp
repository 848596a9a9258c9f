#pragma once
// A headless world stepping exactly one physics step per frame, with builders for bodies and
// colliders.

#include "physics_probe.hpp"
#include "support/test_world.hpp"

#include "engine/core/object.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/body.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/circle_collider.hpp"
#include "engine/physics/physics_world.hpp"

#include <string>

namespace physicstest {

// One physics step, which is one frame in these scenes.
inline constexpr float kDt = eng::Time::kFixedStep;

enum class Kind { Dynamic, Kinematic, Static };

inline const char* kindName(Kind k) {
  return k == Kind::Dynamic ? "dynamic" : k == Kind::Kinematic ? "kinematic" : "static";
}

struct PhysicsScene : testsupport::TestWorld {
  PhysicsScene() { backend.setFrameSeconds(eng::Time::kFixedStep); }

  eng::PhysicsWorld& physics() { return world->system<eng::PhysicsWorld>(); }

  // An object with a probe, a body of `kind` (none for Static) and a circle collider.
  eng::Object& circle(const std::string& name, eng::Vec2 at, Kind kind, bool trigger, float radius = 0.5f) {
    eng::Object& o = base(name, at, kind);
    auto& c = o.addComponent<eng::CircleCollider>();
    c.setRadius(radius);
    c.setTrigger(trigger);
    return o;
  }
  eng::Object& box(const std::string& name, eng::Vec2 at, Kind kind, bool trigger, eng::Vec2 size = {1, 1}) {
    eng::Object& o = base(name, at, kind);
    auto& c = o.addComponent<eng::BoxCollider>();
    c.setSize(size);
    c.setTrigger(trigger);
    return o;
  }

  static PhysicsProbe& probe(eng::Object& o) { return *o.getBehaviour<PhysicsProbe>(); }
  static eng::Body& body(eng::Object& o) { return *o.getBehaviour<eng::Body>(); }

 private:
  eng::Object& base(const std::string& name, eng::Vec2 at, Kind kind) {
    eng::Object& o = world->createObject(name);
    o.setPosition(at);
    o.addComponent<PhysicsProbe>();
    if (kind != Kind::Static) {
      auto& b = o.addComponent<eng::Body>();
      b.setBodyType(kind == Kind::Kinematic ? eng::BodyType::Kinematic : eng::BodyType::Dynamic);
    }
    return o;
  }
};

}  // namespace physicstest
