#include "engine/canvas/Graphic.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/object/Object.h"

namespace engine {

void Graphic::Awake() {
  // Every graphic lives in a rectangle; a bare object gets the default 100 × 100 one.
  if (!GetComponent<RectTransform>()) object().AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return object().GetComponentInParent<Canvas>(); }

}  // namespace engine
