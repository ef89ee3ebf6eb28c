/*
 * Draws the string with a copy of the style, scaling outline and shadow alpha too, so both fade
 * with the text.
 */
#include "engine/canvas/Text.h"

#include "engine/render/Renderer.h"

namespace engine {

void Text::DrawGraphic(Renderer& renderer, const Affine2D& toScreen, Rect rect, float alpha) {
  if (text.empty()) return;
  Color c = drawColor(alpha);
  if (c.a <= 0) return;
  TextStyle s = style;
  s.color = c;
  s.outlineColor.a *= alpha;
  s.shadowColor.a *= alpha;
  renderer.DrawText(text, s, toScreen, rect);
}

}  // namespace engine
