#pragma once
// The orthographic world camera: y up, `orthographicSize` world units from the centre to the top edge
// (5 → 10 units tall; at 9:16 that is 5.625 wide). The width follows the window's aspect.

#include "engine/object/Math.h"

namespace engine {

struct Camera {
  Vec2 position{0, 0};
  float orthographicSize = 5.0f;
  Color backgroundColor = Color::Hex(0x14102a);

  // World units → screen pixels (origin top-left, y down) for a target of `screenSize` pixels.
  [[nodiscard]] Affine2D WorldToScreen(Vec2 screenSize) const {
    float pixelsPerUnit = screenSize.y / (2.0f * orthographicSize);
    return {pixelsPerUnit, 0, 0, -pixelsPerUnit, screenSize.x / 2 - position.x * pixelsPerUnit,
            screenSize.y / 2 + position.y * pixelsPerUnit};
  }
  [[nodiscard]] Vec2 ScreenToWorld(Vec2 screenPoint, Vec2 screenSize) const {
    return WorldToScreen(screenSize).Inverse().Apply(screenPoint);
  }
  // Visible world size (width, height) for that target.
  [[nodiscard]] Vec2 ViewSize(Vec2 screenSize) const {
    float h = 2.0f * orthographicSize;
    return {screenSize.y > 0 ? h * screenSize.x / screenSize.y : 0, h};
  }
};

}  // namespace engine
