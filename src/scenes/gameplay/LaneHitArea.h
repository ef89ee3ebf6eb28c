#pragma once
// LaneHitArea: keeps a lane's pressable canvas area over its column of the world, whatever the screen's
// aspect (the canvas and the world scale differently), and gives the lane keys that button.

#include "engine/object/Component.h"
#include "engine/object/Math.h"

class LaneHitArea : public engine::Component {
 public:
  int lane = 0;
  // The area in world units: the lane's column from below the screen to above the target line.
  engine::Rect world{};

  // World → canvas through the current renderer (or, without one, the 9:16 reference screen).
  [[nodiscard]] static engine::Vec2 WorldToCanvas(engine::Vec2 world);

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void Place();
};
