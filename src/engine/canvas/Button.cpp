/*
 * Keeps the ids of the pointers holding the button and derives the pressed state and tint from
 * them. Press adds an id once and Release removes it, so a repeated or refused press sends no
 * unmatched event. Clicks leave the ids alone.
 */
#include "engine/canvas/Button.h"

#include <algorithm>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Graphic.h"
#include "engine/object/Object.h"

namespace engine {

void Button::Awake() {
  if (!targetGraphic) targetGraphic = Handle<Graphic>(GetComponent<Graphic>());
  ApplyTint();
}

bool Button::IsInteractable() const {
  if (!interactable) return false;
  for (const Object* o = &object(); o; o = o->parent()) {
    if (auto* g = o->GetComponent<CanvasGroup>(); g && !g->interactable) return false;
  }
  return true;
}

void Button::Press(int64_t pointerId) {
  if (!IsInteractable()) return;
  if (std::find(pointers_.begin(), pointers_.end(), pointerId) != pointers_.end()) return;
  // The id is stored before the event goes out, so onPress listeners already see isPressed() as
  // true.
  pointers_.push_back(pointerId);
  ApplyTint();
  onPress.Dispatch();
}

void Button::Release(int64_t pointerId) {
  auto it = std::find(pointers_.begin(), pointers_.end(), pointerId);
  if (it == pointers_.end()) return;  // that pointer's press was refused or already released
  // Interactability is not asked here: a button switched off while held must still send its
  // release.
  pointers_.erase(it);
  ApplyTint();
  onRelease.Dispatch();
}

void Button::Click() {
  if (IsInteractable()) onClick.Dispatch();
}

void Button::OnPointerClick(const PointerEvent&) { Click(); }

void Button::SetSelected(bool selected) {
  selected_ = selected;
  ApplyTint();
}

// A canvas group above can change without telling the button, so the tint is worked out anew each
// frame.
void Button::LateUpdate() { ApplyTint(); }

void Button::OnDisable() {
  // A hidden button cannot be lifted from any more: every pointer on it lets go now.
  while (!pointers_.empty()) Release(pointers_.back());
  selected_ = false;
}

void Button::ApplyTint() {
  if (!targetGraphic) return;
  if (!IsInteractable()) targetGraphic->tint = disabledColor;
  else if (isPressed()) targetGraphic->tint = pressedColor;
  else if (selected_) targetGraphic->tint = highlightedColor;
  else targetGraphic->tint = normalColor;
}

}  // namespace engine
