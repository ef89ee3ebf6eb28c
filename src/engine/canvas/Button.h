#pragma once
// Button: click, press and release events over a graphic, tinted by its state.
//
// onClick fires when a pointer goes down and up on the button without a drag taking it away. onPress and
// onRelease fire for every pointer (finger, mouse, lane key) that presses it and later lifts, wherever it
// has moved meanwhile: two fingers on one lane button give two presses and two releases.

#include <vector>

#include "engine/canvas/PointerEvents.h"
#include "engine/event/Relay.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/Math.h"

namespace engine {

class Graphic;

class Button : public Component, public PointerDownHandler, public PointerClickHandler {
 public:
  bool interactable = true;
  // Tinted by the state; defaults to the graphic on the same object.
  Handle<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color highlightedColor{0.92f, 0.92f, 0.92f, 1};  // selected by keyboard or gamepad navigation
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  Relay<> onClick;
  Relay<> onPress;
  Relay<> onRelease;

  // Own flag and every canvas group above.
  [[nodiscard]] bool IsInteractable() const;
  [[nodiscard]] bool isPressed() const { return !pointers_.empty(); }
  [[nodiscard]] size_t pressCount() const { return pointers_.size(); }

  // What a pointer does, for callers that press without one (lane keys, navigation).
  void Press(int64_t pointerId);
  void Release(int64_t pointerId);
  void Click();

  void OnPointerDown(const PointerEvent& e) override { Press(e.pointerId); }
  void OnPointerUp(const PointerEvent& e) override { Release(e.pointerId); }
  void OnPointerClick(const PointerEvent& e) override;

  void SetSelected(bool selected);

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void ApplyTint();
  std::vector<int64_t> pointers_;
  bool selected_ = false;
};

}  // namespace engine
