#pragma once
// Writes an image as PNG: 8-bit RGBA, unfiltered rows, the data in stored (uncompressed) deflate
// blocks. Large but simple, and every PNG reader takes it.

#include "engine/render/rgba_image.hpp"

#include <string>

namespace eng {

class PngWriter {
 public:
  // The whole file.
  static std::string encode(const RgbaImage& image);
  // Writes the file atomically; false with `error` saying what went wrong.
  static bool write(const std::string& path, const RgbaImage& image, std::string& error);
};

}  // namespace eng
