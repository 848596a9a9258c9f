#include "engine/platform/backing_store.hpp"

#include "engine/core/screen_area.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

double backingScale(double cssWidth, double cssHeight, double devicePixelRatio, double pictureHeight) {
  const auto usable = [](double v) { return std::isfinite(v) && v > 0; };
  if (!usable(devicePixelRatio)) return 1;
  if (!usable(cssWidth) || !usable(cssHeight) || !usable(pictureHeight)) return devicePixelRatio;
  // The area is as high as the canvas unless the canvas is taller than the tallest shape.
  const double areaHeight = std::min(cssHeight, cssWidth * static_cast<double>(ScreenArea::kTallest));
  // Half a pixel more than the picture's height, so that the canvas size, rounded down from CSS
  // pixels times this scale, still reaches it.
  const double needed = (pictureHeight + 0.5) / areaHeight;
  return std::min(devicePixelRatio, std::max(needed, 1.0));
}

}  // namespace eng
