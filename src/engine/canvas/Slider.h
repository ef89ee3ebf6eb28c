#pragma once
// Slider: a value between minValue and maxValue (0…1 by default) set by pressing or dragging along the
// element's width (or height when vertical). The fill rectangle's anchors and the handle's anchors follow
// the value. onValueChanged fires once per change, with the new value.

#include "engine/canvas/PointerEvents.h"
#include "engine/event/Relay.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {

class RectTransform;

class Slider : public Component, public PointerDownHandler, public DragHandler {
 public:
  enum class Direction { LeftToRight, BottomToTop };

  Direction direction = Direction::LeftToRight;
  float minValue = 0, maxValue = 1;
  bool interactable = true;
  // Optional: stretched from the start to the value; the handle sits at the value.
  Handle<RectTransform> fillRect;
  Handle<RectTransform> handleRect;

  Relay<float> onValueChanged;

  [[nodiscard]] float value() const { return value_; }
  [[nodiscard]] float normalizedValue() const;
  // Clamped; fires onValueChanged when the value changes.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  [[nodiscard]] bool IsInteractable() const;

  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent&) override {}
  void OnBeginDrag(const PointerEvent& e) override { MoveTo(e.position); }
  void OnDrag(const PointerEvent& e) override { MoveTo(e.position); }
  void OnEndDrag(const PointerEvent&) override {}
  [[nodiscard]] float dragThreshold() const override { return 0; }

 protected:
  void Awake() override { UpdateVisuals(); }

 private:
  void MoveTo(Vec2 canvasPoint);
  void UpdateVisuals();
  float value_ = 0;
  // Where on the handle the pointer took it, so the handle does not jump under the finger.
  float grabOffset_ = 0;
};

}  // namespace engine
