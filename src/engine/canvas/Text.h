#pragma once
// Text: a string laid out in the element's rectangle with the style's size, weight and alignment, in the
// graphic's colour (the style's own colour is not used).

#include <string>

#include "engine/canvas/Graphic.h"
#include "engine/render/Text.h"

namespace engine {

class Text : public Graphic {
 public:
  std::string text;
  TextStyle style;

  Text() { raycastTarget = false; }

  void DrawGraphic(Renderer& renderer, const Affine2D& toScreen, Rect rect, float alpha) override;
};

}  // namespace engine
