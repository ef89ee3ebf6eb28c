#pragma once
// Graphic: something a canvas draws in an element's rectangle (Image, Text). A graphic with
// `raycastTarget` set is what pointer hit tests find.

#include "engine/object/Component.h"
#include "engine/object/Math.h"

namespace engine {

class Renderer;
class RectTransform;
class Canvas;

class Graphic : public Component {
 public:
  Color color = Color::White();
  // Multiplied into `color` when drawn; buttons set it for their pressed and disabled looks, so the
  // game's own colour is never overwritten.
  Color tint = Color::White();
  bool raycastTarget = true;

  // `toScreen` maps the element's own space to screen pixels; `alpha` is the product of the canvas groups above.
  virtual void DrawGraphic(Renderer& renderer, const Affine2D& toScreen, Rect rect, float alpha) = 0;

  [[nodiscard]] RectTransform* rectTransform() const;
  // The nearest canvas above (or on) this object, or nullptr.
  [[nodiscard]] Canvas* canvas() const;
  [[nodiscard]] Color drawColor(float alpha) const {
    Color c = color * tint;
    c.a *= alpha;
    return c;
  }

 protected:
  void Awake() override;
};

}  // namespace engine
