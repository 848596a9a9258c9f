#pragma once
// A captured frame: 8-bit red, green, blue, alpha per pixel, rows from the top of the screen.

#include "engine/math/math.hpp"

#include <cstdint>
#include <vector>

namespace eng {

struct RgbaImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

  bool empty() const { return width <= 0 || height <= 0; }
  // The pixel at window coordinates (origin at the bottom left, y up, as in the draw list).
  Color at(int x, int yUp) const {
    const int row = height - 1 - yUp;
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(row) * width + x) * 4];
    return Color::rgba8(p[0], p[1], p[2], p[3]);
  }
};

}  // namespace eng
