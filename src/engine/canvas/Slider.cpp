/*
 * Turns presses and drags into a clamped value and moves the fill and handle anchors to show it.
 * Pointer events pass through MoveTo, which maps the canvas point to a fraction of the rectangle
 * and hands the result to SetValue. OnPointerDown has to come before the drag events, because it
 * sets the grab offset that MoveTo subtracts.
 */
#include "engine/canvas/Slider.h"

#include <algorithm>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/object/Object.h"

namespace engine {

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  // Also holds for a reversed range: from 10 to 0, a value of 8 gives 0.2.
  return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetValueWithoutNotify(float v) {
  // std::clamp needs its lower bound first, even when minValue is the larger.
  value_ = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  UpdateVisuals();
}

void Slider::SetValue(float v) {
  float before = value_;
  SetValueWithoutNotify(v);
  // Compared after clamping, so pushing past a limit doesn't notify again.
  if (value_ != before) onValueChanged.Dispatch(value_);
}

bool Slider::IsInteractable() const {
  if (!interactable) return false;
  for (const Object* o = &object(); o; o = o->parent()) {
    // One blocking group at any level disables the slider.
    if (auto* g = o->GetComponent<CanvasGroup>(); g && !g->interactable) return false;
  }
  return true;
}

void Slider::OnPointerDown(const PointerEvent& e) {
  if (!IsInteractable()) return;
  grabOffset_ = 0;
  if (RectTransform* h = handleRect.get(); h && h->ContainsCanvasPoint(e.position)) {
    // Pressed on the handle: keep the distance between the pointer and the handle's centre.
    auto* rt = GetComponent<RectTransform>();
    if (rt) {
      Affine2D inv = rt->CanvasMatrix().Inverse();
      // Both points are taken into the slider's own space, so the offset fits its rotation and
      // scale.
      Vec2 p = inv.Apply(e.position), c = inv.Apply(h->CanvasCenter());
      grabOffset_ = direction == Direction::LeftToRight ? p.x - c.x : p.y - c.y;
    }
  }
  MoveTo(e.position);
}

void Slider::MoveTo(Vec2 canvasPoint) {
  if (!IsInteractable()) return;
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  Rect r = rt->rect();
  Vec2 local = rt->CanvasMatrix().Inverse().Apply(canvasPoint);
  // With r.x -100, width 200, local.x 60 and a grab offset of 10, t is 150 / 200 = 0.75.
  float t = direction == Direction::LeftToRight ? (local.x - grabOffset_ - r.x) / std::max(r.width, 1e-6f)
                                                : (local.y - grabOffset_ - r.y) / std::max(r.height, 1e-6f);
  SetValue(Lerp(minValue, maxValue, Clamp01(t)));
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  const bool horizontal = direction == Direction::LeftToRight;
  if (RectTransform* f = fillRect.get()) {
    f->anchorMin = {0, 0};
    f->anchorMax = horizontal ? Vec2{t, 1} : Vec2{1, t};
  }
  if (RectTransform* h = handleRect.get()) {
    Vec2 a = horizontal ? Vec2{t, 0.5f} : Vec2{0.5f, t};
    h->anchorMin = h->anchorMax = a;
  }
}

}  // namespace engine
