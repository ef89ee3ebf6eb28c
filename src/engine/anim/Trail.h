#pragma once
// Trail: a ribbon left behind by a moving object — the positions it passed through in the last `time`
// seconds, drawn as a strip that narrows and fades towards its tail. Clear() wipes it, which a pooled object
// needs when it reappears somewhere else (otherwise a streak joins its old place to its new one). Hiding the
// object does not clear it.

#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Math.h"
#include "engine/render/Renderer.h"

namespace engine::anim {

class Trail : public Component, public Drawable {
 public:
  float time = 0.3f;               // seconds a point stays
  float minVertexDistance = 0.05f; // units moved before a new point is added
  float startWidth = 0.2f, endWidth = 0;
  Color startColor = Color::White(), endColor = Color::White().WithAlpha(0);
  bool emitting = true;
  int maxPoints = 64;
  // The object's transform is in canvas space rather than the world.
  bool canvasSpace = false;

  void Clear() { points_.clear(); }
  [[nodiscard]] size_t positionCount() const { return points_.size(); }
  [[nodiscard]] Vec2 GetPosition(size_t index) const { return points_[index].position; }

  // Records the object's position and drops expired points, at game time `now` (LateUpdate passes
  // Time::Current().time).
  void Step(double now);

  void Draw(Renderer& renderer) override;
  [[nodiscard]] bool IsVisible() const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Point {
    Vec2 position;
    double born;
  };
  std::vector<Point> points_;  // oldest first
  double now_ = 0;
};

}  // namespace engine::anim
