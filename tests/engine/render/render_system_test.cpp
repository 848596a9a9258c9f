/*
 * Checks what the renderer puts into a draw list, in what order and at which pixels, and how
 * particle effects run. Most tests load the scene RenderLayers, whose camera, four sprites and
 * idle burst give a known list of five shapes, then change something and look again. The list is
 * collected straight from the render system or, with a backend that records what it is shown, made
 * by running whole frames. The content error test writes small scene folders of its own and
 * searches the log instead.
 */
#include "engine/render/render_system.hpp"

#include "support/test_world.hpp"

#include "engine/core/world.hpp"
#include "engine/platform/frame_loop.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/render/sprite.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using eng::Color;
using eng::DrawShape;
using eng::Vec2;

// Items of other kinds in the list are skipped, so the counts and indexes in the tests below are
// of shapes alone.
std::vector<DrawShape> shapesOf(const eng::DrawList& list) {
  std::vector<DrawShape> out;
  for (const auto& item : list.items())
    if (const auto* s = std::get_if<DrawShape>(&item)) out.push_back(*s);
  return out;
}

// Collects straight from the render system into a fresh list, without running a frame, so no game
// time passes and particles stay where they are.
std::vector<DrawShape> drawFrame(eng::World& world) {
  eng::DrawList list;
  world.system<eng::RenderSystem>().collect(list, world.device().screenWidth(),
                                            world.device().screenHeight());
  return shapesOf(list);
}

TEST(RenderSystem, DrawsBackgroundThenLayersThenOrderThenCreation) {
  testsupport::TestWorld t;
  ASSERT_TRUE(t.world->loadSceneNow("RenderLayers"));
  const auto shapes = drawFrame(*t.world);
  // The burst has not been played: background, then the four sprites.
  ASSERT_EQ(shapes.size(), 5u);
  const Color expected[] = {Color::rgba8(0x10, 0x20, 0x30), Color::rgba8(0, 0, 255), Color::rgba8(0, 255, 0),
                            Color::rgba8(255, 255, 0), Color::rgba8(255, 0, 0)};
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shapes[i].color, expected[i]);
  }
  EXPECT_EQ(shapes[1].shape.kind, eng::ShapeKind::Star);
  EXPECT_EQ(shapes[1].shape.points, 6);
  EXPECT_FLOAT_EQ(shapes[1].shape.innerRatio, 0.4f);
}

// The scale is the screen height over the 10 world units the camera sees: 1920 / 10 = 192 pixels
// per unit, 1080 / 10 = 108, 800 / 10 = 80. The camera's position lands on the middle of the
// screen, and pixel y grows upwards like world y: (2, 6) is 5 units above the camera, so 960 + 5 *
// 192 = 1920. The width only moves the centre: at 600 x 800 the point (0, 1) has x = 300 - 2 * 80
// = 140.
TEST(RenderSystem, CameraMapsWorldUnitsToPixelsByScreenHeight) {
  testsupport::TestWorld t;
  ASSERT_TRUE(t.world->loadSceneNow("RenderLayers"));
  auto* camera = t.world->findByType<eng::Camera>();
  ASSERT_NE(camera, nullptr);
  struct Row {
    int w, h;
    Vec2 world, pixels;
  };
  // Camera at (2, 1), half height 5 world units.
  const Row rows[] = {
      {1080, 1920, {2, 1}, {540, 960}},       {1080, 1920, {2, 6}, {540, 1920}},
      {1080, 1920, {2, -4}, {540, 0}},        {1080, 1920, {3, 1}, {540 + 192, 960}},
      {1920, 1080, {3, 1}, {960 + 108, 540}}, {600, 800, {0, 1}, {300 - 160, 400}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.w << "x" << r.h << " (" << r.world.x << ", " << r.world.y << ")");
    const Vec2 p = camera->worldToPixels(r.w, r.h).apply(r.world);
    EXPECT_NEAR(p.x, r.pixels.x, 1e-3f);
    EXPECT_NEAR(p.y, r.pixels.y, 1e-3f);
    const Vec2 back = camera->screenToWorld(r.pixels, r.w, r.h);
    EXPECT_NEAR(back.x, r.world.x, 1e-4f);
    EXPECT_NEAR(back.y, r.world.y, 1e-4f);
  }
  // A sprite goes through its object's world transform: BackLow is turned 90 degrees and
  // stretched 2x along its own x, so its local x axis points up, 2 units long.
  const auto shapes = drawFrame(*t.world);
  // applyVector leaves out the translation, so this is the direction and length of the local x
  // axis in pixels: 2 units * 192 = 384, straight up.
  const Vec2 axisX = shapes[1].toPixels.applyVector({1, 0});
  EXPECT_NEAR(axisX.x, 0, 1e-3f);
  EXPECT_NEAR(axisX.y, 2 * 192, 1e-2f);
}

// Each of the three ways to hide a sprite takes one shape off the five, which leaves the
// background and one sprite. With the camera's object inactive even the background goes.
TEST(RenderSystem, SkipsDisabledInvisibleAndInactiveSpritesAndDrawsNothingWithoutCamera) {
  testsupport::TestWorld t;
  ASSERT_TRUE(t.world->loadSceneNow("RenderLayers"));
  t.world->findByName("Front")->getBehaviour<eng::Sprite>()->setEnabled(false);
  t.world->findByName("BackHigh")->setActive(false);
  t.world->findByName("BackLow")->getBehaviour<eng::Sprite>()->color.a = 0;
  EXPECT_EQ(drawFrame(*t.world).size(), 2u);
  t.world->findByName("Camera")->setActive(false);
  EXPECT_TRUE(drawFrame(*t.world).empty());
}

// A backend that shows every frame: what the world hands it to present, shape by shape.
class ShowingBackend : public eng::HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  // The same list is lent out for each frame, so it is emptied first or the last frame's shapes
  // would still be in it.
  eng::DrawList* frameList() override {
    list.clear();
    return &list;
  }
  void present(const eng::DrawList& shown) override { presented.push_back(shapesOf(shown)); }
  eng::DrawList list;
  std::vector<std::vector<DrawShape>> presented;
};

TEST(RenderSystem, TheBackendIsHandedTheFinishedListBuiltForTheFrameSizeItGave) {
  // Two portrait shapes that the game's area fills whole (3:4, 1:2): no bars in the list.
  ShowingBackend backend(300, 400);
  testsupport::TempFolder data;
  eng::World world(backend, {.contentDir = testsupport::testContent(), .dataDir = data.path()});
  ASSERT_TRUE(world.loadSceneNow("RenderLayers"));
  EXPECT_EQ(eng::runFrame(backend, world).picture, &backend.list);
  backend.setScreenSize(200, 400);
  eng::runFrame(backend, world);
  ASSERT_EQ(backend.presented.size(), 2u);
  // Handed no list, a frame draws nothing and returns no picture.
  EXPECT_EQ(world.frame(backend.beginFrame()).picture, nullptr);
  EXPECT_EQ(backend.presented.size(), 2u);
  // The background first, centred on the frame of that frame's input; then the four sprites.
  const Vec2 centres[] = {{150, 200}, {100, 200}};
  for (std::size_t f = 0; f < 2; ++f) {
    SCOPED_TRACE(f);
    ASSERT_EQ(backend.presented[f].size(), 5u);
    EXPECT_EQ(backend.presented[f][0].toPixels.apply({0, 0}), centres[f]);
  }
  // World::draw builds the same list on demand, for the frame size of the last input.
  eng::DrawList list;
  // The last input came from beginFrame() after the resize to 200 x 400, hence the second centre.
  world.draw(list);
  ASSERT_EQ(shapesOf(list).size(), 5u);
  EXPECT_EQ(shapesOf(list)[0].toPixels.apply({0, 0}), centres[1]);
}

TEST(Sprite, AssigningCopiesTheLookOnly) {
  testsupport::TestWorld t;
  ASSERT_TRUE(t.world->loadSceneNow("RenderLayers"));
  eng::Sprite& source = *t.world->findByName("BackLow")->getBehaviour<eng::Sprite>();
  eng::Object& ghost = t.world->createObject("Ghost");
  eng::Sprite& copy = ghost.addComponent<eng::Sprite>();
  // Assignment copies the shape, layer, order and colour but leaves the component tied to its own
  // object, so the ghost's sprite still reports the ghost.
  copy = source;
  copy.color = Color{1, 1, 1, 0.3f};
  EXPECT_EQ(copy.shape.kind, eng::ShapeKind::Star);
  EXPECT_EQ(copy.sortingLayer, "Background");
  EXPECT_EQ(copy.order, -3);
  EXPECT_EQ(&copy.object(), &ghost);
  EXPECT_EQ(source.color, Color::rgba8(0, 0, 255));
  // A copied object keeps its sprite's look too.
  eng::Object* clone = t.world->instantiate(*t.world->findByName("BackLow"), {0, 0, 0});
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->getBehaviour<eng::Sprite>()->shape.points, 6);
}

// A content folder of its own, for scenes that must fail to load.
struct ScratchContent {
  testsupport::TempFolder folder;
  // An empty layersFile writes no sorting_layers.json at all, which is how one row reaches the
  // "does not exist" error.
  ScratchContent(const std::string& layersFile) {
    std::filesystem::create_directories(folder.path() + "/scenes");
    if (!layersFile.empty()) std::ofstream(folder.path() + "/sorting_layers.json") << layersFile;
  }
  // The components text is pasted into the array as raw JSON, and the single object is called
  // Thing, hence the "/Thing" in the messages.
  void scene(const std::string& name, const std::string& components) {
    std::ofstream(folder.path() + "/scenes/" + name + ".json")
        << R"({"format": "starwisp-scene", "version": 1, "objects": [{"name": "Thing", "components": [)"
        << components << "]}]}";
  }
};

TEST(RenderSystem, ContentErrorsNameTheFileTheObjectAndTheField) {
  // The rows keep pointers from c_str(), so this string has to stay alive and unchanged until the
  // loop is done.
  const std::string layers =
      R"({"format": "starwisp-sorting-layers", "version": 1, "layers": ["Back", "Front"]})";
  struct Row {
    const char* layersFile;
    const char* components;
    const char* message;
  };
  // Messages are matched as parts of a logged error, so a row may give just the telling piece.
  // "front" is refused beside "Front" because layer names are matched by case. In the last row the
  // column counts from 1: 1e999 takes up columns 85 to 89, and the error points at its last
  // character.
  const Row rows[] = {
      {layers.c_str(), R"({"type": "Sprite", "sortingLayer": "Middle"})",
       R"(/Thing, component Sprite, field "sortingLayer": no sorting layer "Middle" (the layers are "Back", "Front"))"},
      {layers.c_str(), R"({"type": "ParticleEffect", "sortingLayer": "front"})",
       R"(no sorting layer "front")"},
      {layers.c_str(), R"({"type": "Sprite", "kind": "Hexagon"})",
       R"(field "kind": expected one of "Circle")"},
      {layers.c_str(), R"({"type": "Sprite", "points": 2})", R"(field "points": expected 3 or more points)"},
      {layers.c_str(), R"({"type": "Sprite", "innerRatio": 1.5})",
       R"(field "innerRatio": expected a fraction)"},
      {layers.c_str(), R"({"type": "Camera", "viewSize": 0})",
       R"(field "viewSize": expected a positive size)"},
      {layers.c_str(), R"({"type": "ParticleEffect", "lifetime": -1})",
       R"(field "lifetime": expected a positive)"},
      {"", R"({"type": "Sprite", "sortingLayer": "Back"})", "sorting_layers.json does not exist"},
      {R"({"format": "starwisp-sorting-layers", "version": 1, "layers": ["A", "A"]})",
       R"({"type": "Sprite", "sortingLayer": "A"})",
       R"(sorting_layers.json: field "layers": "A" is listed twice)"},
      {R"({"layers": ["Default"]})", R"({"type": "Sprite", "sortingLayer": "Default"})",
       R"(field "format": expected "starwisp-sorting-layers")"},
      {R"({"format": "starwisp-sorting-layers", "version": 1, "layers": ["Default"], "order": 1e999})",
       R"({"type": "Sprite", "sortingLayer": "Default"})",
       R"(sorting_layers.json: malformed JSON at line 1, column 89: number overflow parsing '1e999')"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.components);
    ScratchContent content(r.layersFile);
    content.scene("Broken", r.components);
    testsupport::TestWorld t(content.folder.path());
    t.log.expectError("");
    EXPECT_FALSE(t.world->loadSceneNow("Broken"));
    bool found = false;
    for (const auto& e : t.log.errors()) found = found || e.find(r.message) != std::string::npos;
    EXPECT_TRUE(found) << "expected an error holding: " << r.message;
  }
}

TEST(RenderSystem, UnknownLayerSetByCodeIsLoggedOnceAndDrawnFirst) {
  testsupport::TestWorld t;
  ASSERT_TRUE(t.world->loadSceneNow("RenderLayers"));
  t.log.expectError("sorting layer \"Nowhere\" does not exist");
  t.world->findByName("Front")->getBehaviour<eng::Sprite>()->sortingLayer = "Nowhere";
  // The first draw logs the missing layer and the second must not log it again.
  drawFrame(*t.world);
  const auto shapes = drawFrame(*t.world);
  EXPECT_EQ(t.log.errors().size(), 1u);
  // On the first layer, between the orders -3 and 5 found there.
  EXPECT_EQ(shapes[2].color, Color::rgba8(255, 0, 0));
}

// The numbers fit a speed of 2 units per second and a life of 1 second: after 30 frames of 1/60 s
// a particle has flown 1 unit and its alpha has halved. Five shapes plus 10 particles make 15.
TEST(ParticleEffect, BurstFliesFadesAndEndsOnGameTime) {
  testsupport::TestWorld t;
  ASSERT_TRUE(t.world->loadSceneNow("RenderLayers"));
  auto* burst = t.world->findByName("Burst")->getBehaviour<eng::ParticleEffect>();
  EXPECT_FALSE(burst->isPlaying());
  burst->play();
  ASSERT_EQ(burst->particles().size(), 10u);
  t.frames(30);  // half a second
  ASSERT_TRUE(burst->isPlaying());
  for (const auto& p : burst->particles()) EXPECT_NEAR(p.position.length(), 1.0f, 0.05f);
  auto shapes = drawFrame(*t.world);
  ASSERT_EQ(shapes.size(), 15u);
  EXPECT_NEAR(shapes.back().color.a, 0.5f, 0.02f);
  // Particles of the effects layer are in front of every sprite.
  EXPECT_NEAR(shapes.back().toPixels.applyVector({1, 0}).length(), 0.25f * 192, 2.0f);

  // A pause freezes them.
  t.world->time().setTimeScale(0);
  // Sixty frames would be a full second, enough to end the burst if it ran on real time.
  t.frames(60);
  EXPECT_TRUE(burst->isPlaying());
  t.world->time().setTimeScale(1);
  t.frames(31);
  EXPECT_FALSE(burst->isPlaying());
  EXPECT_EQ(drawFrame(*t.world).size(), 5u);
}

TEST(ParticleEffect, SpeedsAndDirectionsStayInTheirRangesAndRunsRepeat) {
  // Each call builds its own world, so equal results mean that the random sequence starts alike in
  // a new world.
  auto run = [] {
    testsupport::TestWorld t;
    EXPECT_TRUE(t.world->loadSceneNow("RenderLayers"));
    auto* burst = t.world->findByName("Burst")->getBehaviour<eng::ParticleEffect>();
    burst->count = 200;
    burst->speedMin = 1;
    burst->speedMax = 3;
    burst->angle = 90;
    burst->spread = 60;
    burst->play();
    std::vector<Vec2> velocities;
    for (const auto& p : burst->particles()) velocities.push_back(p.velocity);
    return velocities;
  };
  const auto first = run();
  ASSERT_EQ(first.size(), 200u);
  float lo = 10, hi = 0;
  for (Vec2 v : first) {
    const float speed = v.length();
    lo = std::min(lo, speed);
    hi = std::max(hi, speed);
    const float degrees = std::atan2(v.y, v.x) * eng::kRadToDeg;
    // The spread is the whole width of the fan, centred on the angle: 90 - 30 = 60 to 90 + 30 =
    // 120 degrees.
    EXPECT_GE(degrees, 60 - 1e-3f);
    EXPECT_LE(degrees, 120 + 1e-3f);
  }
  EXPECT_GE(lo, 1.0f);
  EXPECT_LE(hi, 3.0f);
  // The speeds must also come near both ends, since a fixed speed of 2 would pass the two checks
  // above. As runs repeat, the outcome does not vary by chance.
  EXPECT_LT(lo, 1.2f);
  EXPECT_GT(hi, 2.8f);
  EXPECT_EQ(first, run());
}

TEST(ParticleEffect, TwoEffectsDoNotRepeatEachOther) {
  testsupport::TestWorld t;
  ASSERT_TRUE(t.world->loadSceneNow("RenderLayers"));
  eng::Object* original = t.world->findByName("Burst");
  eng::Object* copy = t.world->instantiate(*original, {0, 0, 0});
  ASSERT_NE(copy, nullptr);
  auto* a = original->getBehaviour<eng::ParticleEffect>();
  auto* b = copy->getBehaviour<eng::ParticleEffect>();
  a->speedMax = b->speedMax = 5;
  a->play();
  b->play();
  ASSERT_EQ(a->particles().size(), b->particles().size());
  EXPECT_NE(a->particles()[0].velocity, b->particles()[0].velocity);
}

TEST(ParticleEffect, DeactivatingClearsAndPlayOnEnableBursts) {
  testsupport::TestWorld t;
  ASSERT_TRUE(t.world->loadSceneNow("RenderLayers"));
  eng::Object* obj = t.world->findByName("Burst");
  auto* burst = obj->getBehaviour<eng::ParticleEffect>();
  burst->play();
  obj->setActive(false);
  EXPECT_FALSE(burst->isPlaying());
  burst->play();  // refused while inactive
  EXPECT_FALSE(burst->isPlaying());
  burst->playOnEnable = true;
  obj->setActive(true);
  // Ten and not twenty: the particles of the first burst were cleared and the refused play() left
  // none behind.
  EXPECT_EQ(burst->particles().size(), 10u);
}

}  // namespace
