#pragma once
// Canvas space: the reference resolution (1080 × 1920) scaled to the screen, origin lower-left, y up.
// With a renderer the map is the renderer's; without one (logic tests) the screen is taken to be the
// reference resolution itself, pixels top-left with y down.

#include "engine/object/Math.h"

namespace engine::canvas_space {

inline constexpr Vec2 kReference{1080, 1920};

[[nodiscard]] Affine2D CanvasToScreen();
[[nodiscard]] Vec2 CanvasSize();
[[nodiscard]] Vec2 ScreenToCanvas(Vec2 screenPixels);
[[nodiscard]] Vec2 CanvasToScreenPoint(Vec2 canvasPoint);

}  // namespace engine::canvas_space
