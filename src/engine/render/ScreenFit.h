#pragma once
// How a portrait game fills an output of any shape: the largest centred rectangle whose aspect (width /
// height) lies between `tallestAspect` and `widestAspect`. Inside that range the whole output is used (tall
// phones get a taller picture); a wider output gets bands left and right, a taller one bands above and below.

#include <SDL.h>

namespace engine {

struct ScreenFit {
  float tallestAspect = 0.4f;    // 2:5, beyond the tallest phones (9:19.5 is 0.46)
  float widestAspect = 0.5625f;  // 9:16

  // The rectangle, in output pixels, for an output `width` × `height` pixels; whole pixels, never empty.
  [[nodiscard]] SDL_Rect ViewportFor(int width, int height) const;
};

}  // namespace engine
