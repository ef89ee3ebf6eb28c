#pragma once
// CanvasGroup: an alpha over everything under its object, and switches for pointer input of that subtree.

#include "engine/object/Component.h"

namespace engine {

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  // Off: buttons and sliders below ignore the pointer and count as not interactable.
  bool interactable = true;
  // Off: graphics below are invisible to hit tests (the pointer goes through them).
  bool blocksRaycasts = true;
};

}  // namespace engine
