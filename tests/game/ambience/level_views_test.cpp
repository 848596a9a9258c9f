// Every level at the screen shapes the game draws into: the whole field and the HUD are in the
// picture, through the camera size the shape table picks.

#include "field_pixels.hpp"

#include "engine/platform/sdl/sdl_offscreen_frame.hpp"
#include "engine/render/camera.hpp"
#include "game/ambience/CompruebaDispositivo.hpp"
#include "game/ambience/CreadorNubes.hpp"
#include "game/ambience/ParalaxBackground.hpp"
#include "game/player/gameplay_fixture.hpp"

#include <algorithm>
#include <filesystem>

namespace {

// Draws every level scene at four screen shapes and checks the pictures, then tests the scene
// check that does the same by geometry. The scene names come from the content folder, so a new
// level is covered without a change here. For each pair the screen size is set first, the level
// opened at that size, the camera compared with the table, and one frame drawn offscreen and
// handed to checkFieldAndHud.
std::vector<std::string> levelScenes() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(std::string(PROJECT_CONTENT_DIR) + "/scenes")) {
    const std::string stem = e.path().stem().string();
    if (stem.starts_with("Level")) names.push_back(stem);
  }
  // The order of a directory listing is unspecified; sorting keeps the runs and their failures in
  // a steady order.
  std::sort(names.begin(), names.end());
  return names;
}

// Each viewSize is 10.75 plus the shape's shift: -1 for 9:16, -1.5 for 3:4 and none for the two
// taller shapes.
struct Shape {
  const char* name;
  int width, height;
  float viewSize;  // what the table gives with the levels' sizeCamara of 10.75
};

class LevelViews : public playtest::GameplayTest {};

TEST_F(LevelViews, EveryLevelShowsItsWholeFieldAndHudAtEveryShape) {
  const Shape shapes[] = {{"9:16", 270, 480, 9.75f},
                          {"3:4", 360, 480, 9.25f},
                          {"1:2", 240, 480, 10.75f},
                          {"9:21", 216, 504, 10.75f}};
  const auto levels = levelScenes();
  // With no scenes found the loops below would pass without checking a thing.
  ASSERT_GE(levels.size(), 4u);
  eng::SdlOffscreenFrame offscreen;
  for (const std::string& level : levels) {
    for (const Shape& s : shapes) {
      const std::string what = level + " at " + s.name;
      SCOPED_TRACE(what);
      // Detached while the level opens, so only the single frame after the camera check is drawn
      // into the picture.
      backend.setOffscreen(nullptr);
      backend.setScreenSize(s.width, s.height);
      openLevel(level);
      EXPECT_NE(world().findByType<CreadorNubes>(), nullptr);
      EXPECT_NE(world().findByType<ParalaxBackground>(), nullptr);
      EXPECT_FLOAT_EQ(world().findByType<eng::Camera>()->viewSize, s.viewSize);
      backend.setOffscreen(&offscreen);
      frame();
      ambiencetest::checkFieldAndHud(offscreen.lastFrame(), what);
    }
  }
  // The offscreen frame is local to this test, and the fixture's backend must not keep pointing to
  // it.
  backend.setOffscreen(nullptr);
}

}  // namespace

namespace {

TEST_F(LevelViews, TheSceneCheckNamesEveryWallOutsideTheViewAndTheShape) {
  ASSERT_TRUE(world().loadSceneNow("Level1.1"));
  auto* adapt = world().findByType<CompruebaDispositivo>();
  const eng::Object* field = world().findByName("Limites");
  ASSERT_TRUE(adapt && field);
  EXPECT_TRUE(adapt->CampoFueraDeVista(*field).empty());
  // The view of the old camera size: 9:16 sees 7 units up and down, 3.94 to the sides.
  adapt->sizeCamara = 8;
  const auto problems = adapt->CampoFueraDeVista(*field);
  // Both texts must stand in the same message, so a wall reported for one shape can't pass for
  // another.
  auto said = [&](const std::string& a, const std::string& b) {
    return std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
      return p.find(a) != std::string::npos && p.find(b) != std::string::npos;
    });
  };
  EXPECT_TRUE(said("/Limites/Izquierda (x -4.50..-4.00", "at 9:16 (x -3.94..3.94, y -7.00..7.00)"));
  EXPECT_TRUE(said("/Limites/Abajo", "at 3:4"));
  // At 9:21 the view stays 8 units up and down, which leaves 8 * 9 / 21 = 3.43 to each side.
  EXPECT_TRUE(said("/Limites/Derecha", "at 9:21"));
  EXPECT_FALSE(said("/Limites/Arriba", "at 3:4"))
      << "3:4 sees 6.5 up, 4.88 to the sides: the top wall just fits";
}

}  // namespace
