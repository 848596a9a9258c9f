// The red and blue portals must stay apart for players who do not see their hues: each role carries
// a pattern of its own (dots for red, stripes for blue) on the solid look and on the passable one.
// The check draws a real level, simulates protanopia, deuteranopia and tritanopia on the pixels
// (the full-severity matrices of Machado, Oliveira and Fernandes, 2009, on linear RGB), and
// compares where each portal stands out from the background: the same shape in both roles would
// leave only the hue to tell them apart.

#include "engine/core/world.hpp"
#include "engine/platform/sdl/sdl_offscreen_frame.hpp"
#include "engine/render/camera.hpp"
#include "game/hazards/InterruptorAzulController.hpp"
#include "game/hazards/InterruptorRojoController.hpp"
#include "game/player/gameplay_fixture.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Matrix = std::array<std::array<float, 3>, 3>;

struct Vision {
  const char* name;
  Matrix m;
};

const Vision kVisions[] = {
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286f, 1.052583f, -0.204868f},
       {0.114503f, 0.786281f, 0.099216f},
       {-0.003882f, -0.048116f, 1.051998f}}}},
    {"deuteranopia",
     {{{0.367322f, 0.860646f, -0.227968f},
       {0.280085f, 0.672501f, 0.047413f},
       {-0.011820f, 0.042940f, 0.968881f}}}},
    {"tritanopia",
     {{{1.255528f, -0.076749f, -0.178779f},
       {-0.078411f, 0.930809f, 0.147602f},
       {0.004733f, 0.691367f, 0.303900f}}}},
};

float linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

std::array<float, 3> seenAs(const Vision& v, eng::Color c) {
  const float in[3] = {linear(c.r), linear(c.g), linear(c.b)};
  std::array<float, 3> out{};
  for (int i = 0; i < 3; ++i)
    out[i] = std::clamp(v.m[i][0] * in[0] + v.m[i][1] * in[1] + v.m[i][2] * in[2], 0.0f, 1.0f);
  return out;
}

float distance(const std::array<float, 3>& a, const std::array<float, 3>& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                   (a[2] - b[2]) * (a[2] - b[2]));
}

class PortalColourCues : public playtest::GameplayTest {
 protected:
  // Where a portal stands out from the background, as `vision` sees it: a grid over the portal's
  // box (its own coordinates, so both roles are sampled alike), true where it shows.
  std::vector<bool> silhouette(const std::string& portal, const Vision& vision) {
    const eng::Object* p = world().findByName(portal);
    EXPECT_NE(p, nullptr) << portal;
    if (!p) return {};
    const eng::Camera* camera = world().findByType<eng::Camera>();
    const eng::RgbaImage& frame = offscreen.lastFrame();
    const int w = frame.width, h = frame.height;
    // The camera's world-to-pixel map, from two of its pixel-to-world points.
    const eng::Vec2 origin = camera->screenToWorld({0, 0}, w, h);
    const eng::Vec2 far = camera->screenToWorld({100, 100}, w, h);
    const float pxPerUnitX = 100 / (far.x - origin.x), pxPerUnitY = 100 / (far.y - origin.y);
    const auto background = seenAs(vision, camera->background);
    std::vector<bool> shows;
    const eng::Vec3 at = p->position();
    for (float v = -0.14f; v <= 0.14f; v += 0.01f)
      for (float u = -1.1f; u <= 1.1f; u += 0.01f) {
        const int x = static_cast<int>(std::lround((at.x + u - origin.x) * pxPerUnitX));
        const int y = static_cast<int>(std::lround((at.y + v - origin.y) * pxPerUnitY));
        EXPECT_TRUE(x >= 0 && x < w && y >= 0 && y < h) << portal << " is off the screen";
        if (x < 0 || x >= w || y < 0 || y >= h) return {};
        shows.push_back(distance(seenAs(vision, frame.at(x, y)), background) > 0.1f);
      }
    return shows;
  }

  eng::SdlOffscreenFrame offscreen;
};

TEST_F(PortalColourCues, TheTwoRolesKeepApartWithoutTheirHues) {
  backend.setScreenSize(540, 960);
  backend.setOffscreen(&offscreen);
  openLevel("Level3.1");
  // Only the camera and the portals: nothing drifts behind them between the two frames.
  for (eng::Object* root : world().roots())
    if (root->name() != "Main Camera" && root->name() != "Colores") root->setActive(false);

  // Each portal's silhouette per vision, solid and passable: the first frame has the red portals
  // solid, the second the blue ones.
  std::vector<std::vector<bool>> solid[2], passable[2];  // [0] red, [1] blue
  for (const bool blueSolid : {false, true}) {
    if (blueSolid)
      world().findByType<InterruptorAzulController>()->TocandoAzul();
    else
      world().findByType<InterruptorRojoController>()->TocandoRojo();
    frames(2);
    ASSERT_FALSE(offscreen.lastFrame().empty());
    for (const Vision& vision : kVisions) {
      (blueSolid ? passable : solid)[0].push_back(silhouette("PortalRojo1", vision));
      (blueSolid ? solid : passable)[1].push_back(silhouette("PortalAzul1", vision));
    }
  }
  struct Look {
    const char* name;
    const std::vector<std::vector<bool>>* byRole;
  };
  for (const Look look : {Look{"solid", solid}, Look{"passable", passable}}) {
    for (std::size_t v = 0; v < std::size(kVisions); ++v) {
      SCOPED_TRACE(std::string(look.name) + ", " + kVisions[v].name);
      const std::vector<bool>& red = look.byRole[0][v];
      const std::vector<bool>& blue = look.byRole[1][v];
      ASSERT_EQ(red.size(), blue.size());
      ASSERT_FALSE(red.empty());
      int apart = 0, shown = 0, redShown = 0, blueShown = 0;
      for (std::size_t i = 0; i < red.size(); ++i) {
        apart += red[i] != blue[i];
        shown += red[i] || blue[i];
        redShown += red[i];
        blueShown += blue[i];
      }
      // Both roles show (the passable look through its pattern)...
      EXPECT_GT(redShown, 20);
      EXPECT_GT(blueShown, 20);
      // ...and differ in shape over a good part of what shows, not in hue alone.
      EXPECT_GT(apart, shown / 10) << apart << " of " << shown << " shown points differ";
    }
  }
}

}  // namespace
