// A dash at full speed into the thinnest solid wall of the shipped levels ends on the wall (the wisp
// dies there), never beyond it, whatever the distance the dash starts from: with the player's body
// as shipped (continuous, which the levels' solutions were recorded with: it resolves the touches
// of blocks that do not kill by the time of impact) and with discrete collision, which is enough
// against passing through.

#include "engine/core/object.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/circle_collider.hpp"
#include "engine/platform/frame_loop.hpp"
#include "game/player/gameplay_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

struct Thinnest {
  float thickness = std::numeric_limits<float>::infinity();
  std::string where;
};

// The thinnest solid collider that stands in the way in any level scene: a box's shorter side or
// a circle's diameter, at its object's world scale.
Thinnest thinnestWall(eng::Backend& backend, eng::World& world) {
  Thinnest out;
  for (const std::string& name : world.sceneNames()) {
    if (name.rfind("Level", 0) != 0) continue;
    EXPECT_TRUE(world.loadSceneNow(name));
    eng::runFrame(backend, world);
    for (eng::Collider* c : world.findAllByType<eng::Collider>()) {
      if (c->isTrigger() || !c->isActiveAndEnabled() || c->object().compareTag("Player")) continue;
      const eng::Vec3 scale = c->object().lossyScale();
      const eng::Collider::Shape shape = c->localShape();
      const float thickness =
          shape.circle ? 2 * shape.radius * std::max(std::fabs(scale.x), std::fabs(scale.y))
                       : std::min(shape.size.x * std::fabs(scale.x), shape.size.y * std::fabs(scale.y));
      if (thickness < out.thickness) out = {thickness, name + ": " + c->object().path()};
    }
  }
  return out;
}

// A player alone in a world, with or without a wall of `thickness` across its way to the right.
struct Dash {
  // `mode` null: the player's body as the prefab gives it.
  Dash(const std::string& dataDir, const eng::CollisionDetection* mode)
      : world(backend, eng::WorldConfig{PROJECT_CONTENT_DIR, dataDir}) {
    world.instantiate(eng::Template{.prefab = "TouchController", .object = {}}, {0, 0});
    eng::Object* o = world.instantiate(eng::Template{.prefab = "Player", .object = {}}, {0, 0});
    EXPECT_NE(o, nullptr);
    player = o->getBehaviour<PlayerController>();
    body = o->getBehaviour<eng::Body>();
    if (mode) body->setCollisionDetection(*mode);
    frame();
  }
  void frame() { eng::runFrame(backend, world); }
  float x() const { return player->object().position().x; }

  eng::HeadlessBackend backend;
  eng::World world;
  PlayerController* player = nullptr;
  eng::Body* body = nullptr;
};

TEST(DashIntoWall, TheThinnestWallOfTheShippedLevelsStopsAFullSpeedDash) {
  const std::string dataDir = playtest::freshDir();
  const Thinnest wall = [&] {
    eng::HeadlessBackend backend;
    eng::World scan(backend, eng::WorldConfig{PROJECT_CONTENT_DIR, dataDir});
    return thinnestWall(backend, scan);
  }();
  ASSERT_TRUE(std::isfinite(wall.thickness)) << "no level holds a solid collider";
  SCOPED_TRACE("thinnest wall " + std::to_string(wall.thickness) + " at " + wall.where);

  // The distance a dash covers in its first step: the start distances below cover all of it.
  float stepTravel = 0;
  {
    Dash shipped(dataDir, nullptr);
    EXPECT_EQ(shipped.body->collisionDetection(), eng::CollisionDetection::Continuous);
    shipped.player->CrearDash(0);
    for (int f = 0; f < 3 && shipped.x() == 0; ++f) shipped.frame();
    stepTravel = shipped.x();
    ASSERT_GT(stepTravel, 0.1f);
  }
  const struct {
    const char* name;
    eng::CollisionDetection mode;
  } modes[] = {{"continuous", eng::CollisionDetection::Continuous},
               {"discrete", eng::CollisionDetection::Discrete}};
  for (const auto& [name, mode] : modes) {
    constexpr int kStarts = 8;
    for (int i = 0; i < kStarts; ++i) {
      Dash d(dataDir, &mode);
      const float radius = d.player->object().child(1)->getBehaviour<eng::CircleCollider>()->radius();
      const float gap = 2 * stepTravel + stepTravel * static_cast<float>(i) / kStarts;
      const float wallX = radius + gap + 0.5f * wall.thickness;
      eng::Object& w = d.world.createObject("Muro");
      w.setTag("Platform");
      w.setPosition({wallX, 0});
      w.addComponent<eng::BoxCollider>().setSize({wall.thickness, 10});
      d.player->CrearDash(0);
      float fastest = 0;
      for (int f = 0; f < 60 && !d.player->DevuelveMuerto(); ++f) {
        d.frame();
        fastest = std::max(fastest, d.body->velocity().length());
        ASSERT_LT(d.x(), wallX) << name << ", start " << i << ": the dash passed the wall's middle";
      }
      EXPECT_TRUE(d.player->DevuelveMuerto())
          << name << ", start " << i << ": the dash never touched the wall";
      EXPECT_NEAR(fastest * eng::Time::kFixedStep, stepTravel, 0.1f * stepTravel) << name << ", start " << i;
    }
  }
}

}  // namespace
