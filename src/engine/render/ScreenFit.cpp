#include "engine/render/ScreenFit.h"

#include <algorithm>
#include <cmath>

namespace engine {

SDL_Rect ScreenFit::ViewportFor(int width, int height) const {
  width = std::max(1, width);
  height = std::max(1, height);
  const float aspect = float(width) / float(height);
  int w = width, h = height;
  // Rounded down: the canvas, scaled to the width, is then never shorter than the reference.
  if (aspect > widestAspect) w = std::clamp(int(std::floor(float(height) * widestAspect)), 1, width);
  else if (aspect < tallestAspect) h = std::clamp(int(std::lround(float(width) / tallestAspect)), 1, height);
  return {(width - w) / 2, (height - h) / 2, w, h};
}

}  // namespace engine
