#pragma once
// CameraSize: on screens narrower than 9:16 the camera shows more height so that the play field keeps its
// 5.625 world units of width, and moves up so that the extra room is mostly below the lanes' top. A window
// resized while it is active is fitted again.

#include "engine/object/Component.h"
#include "engine/object/Math.h"

class CameraSize : public engine::Component {
 public:
  static constexpr float kReferenceAspect = 0.5625f;
  static constexpr float kHalfWidth = 2.8125f;
  static constexpr float kCameraZ = -10;

  struct Fit {
    float orthographicSize = 5;
    engine::Vec3 position{0, 0, kCameraZ};
  };
  // The camera for a screen of `aspect` (width / height) whose camera has `orthographicSize` now.
  [[nodiscard]] static Fit FitFor(float aspect, float orthographicSize);

 protected:
  // Fits the current renderer's camera to its screen; nothing without a renderer.
  void OnEnable() override;
  void Update() override;

 private:
  void FitCamera();
  // The camera's size before the first fit, which every later fit starts from.
  float sceneSize_ = -1;
  engine::Vec2 fittedFor_{};
};
