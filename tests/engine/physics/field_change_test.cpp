// Writes of the physics fields through the field list (as the scene loader and animation keys
// write them) reach the simulation at the next step, through the field's change hook alone.

#include "physics_scene.hpp"

#include "engine/core/registry.hpp"

#include <gtest/gtest.h>

#include <string>

namespace physicstest {
namespace {

template <class V>
void writeField(eng::Component& c, const char* type, const char* field, V value) {
  const eng::FieldInfo* f = eng::Registry::instance().find(type)->field(field);
  ASSERT_NE(f, nullptr) << type << "." << field;
  ASSERT_TRUE(f->write(c, value)) << type << "." << field << " is of another type";
  ASSERT_TRUE(f->changed) << type << "." << field << " has no change hook";
  f->changed(c);
}

// Every field of the components whose values the simulation copies has a change hook: a field
// without one would be written and never seen.
TEST(FieldChange, EveryCopiedFieldHasAChangeHook) {
  for (const char* type : {"Body", "CircleCollider", "BoxCollider"}) {
    const eng::TypeInfo* info = eng::Registry::instance().find(type);
    ASSERT_NE(info, nullptr) << type;
    for (const eng::FieldInfo& f : info->fields) EXPECT_TRUE(f.changed) << type << "." << f.name;
  }
}

TEST(FieldChange, AWriteThroughTheFieldListActsAtTheNextStep) {
  PhysicsScene s;
  eng::Object& ball = s.circle("Ball", {0, 0}, Kind::Dynamic, false, 0.5f);
  eng::Object& crate = s.box("Crate", {5, 0}, Kind::Static, false, {1, 1});
  s.frames(1);
  eng::Body& body = PhysicsScene::body(ball);
  writeField(body, "Body", "linearDrag", 3.0f);
  writeField(*ball.getBehaviour<eng::CircleCollider>(), "CircleCollider", "radius", 2.0f);
  writeField(*crate.getBehaviour<eng::BoxCollider>(), "BoxCollider", "size", eng::Vec2{3, 0.5f});
  body.setVelocity({2, 0});
  s.frames(1);
  EXPECT_NEAR(body.velocity().x, 2 / (1 + 3 * eng::Time::kFixedStep), 1e-4f);
  eng::Vec2 lo, hi;
  ASSERT_TRUE(s.physics().shapeBounds(*ball.getBehaviour<eng::Collider>(), lo, hi));
  EXPECT_NEAR(hi.x - lo.x, 4, 1e-4f);
  ASSERT_TRUE(s.physics().shapeBounds(*crate.getBehaviour<eng::Collider>(), lo, hi));
  EXPECT_NEAR(hi.x - lo.x, 3, 1e-4f);
  EXPECT_NEAR(hi.y - lo.y, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace physicstest
