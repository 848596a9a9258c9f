#pragma once
// Reads a level's picture the way a player looks at it: are the four walls of the field (the
// "Limites" colour) inside the picture, each with some other colour between it and the picture's
// edge, and is the HUD's light text above the field on both sides?

#include "engine/render/rgba_image.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace ambiencetest {

inline bool isWall(eng::Color c) {
  const eng::Color wall = eng::Color::rgba8(0xB8, 0x32, 0x4A);
  return std::abs(c.r - wall.r) < 0.06f && std::abs(c.g - wall.g) < 0.06f && std::abs(c.b - wall.b) < 0.06f;
}
inline bool isHudText(eng::Color c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }

// Checks the picture; `what` names it in failures. Returns the row (from the bottom) where the top
// wall begins, or -1.
inline int checkFieldAndHud(const eng::RgbaImage& f, const std::string& what) {
  SCOPED_TRACE(what);
  EXPECT_FALSE(f.empty());
  if (f.empty()) return -1;
  const int midY = f.height / 2, midX = f.width / 2;
  int left = -1, right = -1, bottom = -1, top = -1;
  for (int x = 0; x < midX && left < 0; ++x)
    if (isWall(f.at(x, midY))) left = x;
  for (int x = f.width - 1; x > midX && right < 0; --x)
    if (isWall(f.at(x, midY))) right = x;
  for (int y = 0; y < midY && bottom < 0; ++y)
    if (isWall(f.at(midX, y))) bottom = y;
  for (int y = f.height - 1; y > midY && top < 0; --y)
    if (isWall(f.at(midX, y))) top = y;
  EXPECT_GT(left, 0) << "the left wall is cut or missing";
  EXPECT_GT(right, 0) << "the right wall is cut or missing";
  EXPECT_LT(right, f.width - 1) << "the right wall is cut";
  EXPECT_GT(bottom, 0) << "the bottom wall is cut or missing";
  EXPECT_GT(top, 0) << "the top wall is missing";
  EXPECT_LT(top, f.height - 1) << "the top wall is cut";
  if (top <= 0) return -1;
  // The HUD: level label on the left, stopwatch on the right, between the top wall and the top.
  int hudLeft = 0, hudRight = 0;
  for (int y = top + 1; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x)
      if (isHudText(f.at(x, y))) (x < midX ? hudLeft : hudRight)++;
  const int enough = f.width * f.height / 4000 + 10;
  EXPECT_GT(hudLeft, enough) << "no level label above the field";
  EXPECT_GT(hudRight, enough) << "no stopwatch above the field";
  return top;
}

}  // namespace ambiencetest
