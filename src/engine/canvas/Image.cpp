/*
 * Draws an element's rectangle from an atlas sprite or, without one, as flat colour. DrawGraphic
 * reads the public fields at each draw, so a changed sprite, type or fill amount needs no further
 * call. A partial fill is passed to the renderer when there is a sprite and is worked out here
 * when there is none.
 */
#include "engine/canvas/Image.h"

#include "engine/canvas/RectTransform.h"
#include "engine/object/Log.h"
#include "engine/object/Object.h"
#include "engine/render/Renderer.h"

namespace engine {

void Image::SetSprite(std::string_view name) {
  sprite = SpriteAtlas::Get(name);
  // An empty name, or no current atlas, leaves a miss unlogged.
  if (!sprite && !name.empty() && SpriteAtlas::Current()) {
    log::Warning("[Image] '" + object().Path() + "': no picture named '" + std::string(name) +
                 "' in the atlas; add it to the game art or as assets/art/" + std::string(name) + ".png");
  }
}

void Image::SetNativeSize() {
  if (!sprite) return;
  if (RectTransform* rt = rectTransform()) rt->SetSize(sprite->nativeSize());
}

void Image::DrawGraphic(Renderer& renderer, const Affine2D& toScreen, Rect rect, float alpha) {
  Color c = drawColor(alpha);
  if (c.a <= 0) return;
  const bool filled = type == Type::Filled;
  if (filled && fillAmount <= 0) return;
  if (sprite) {
    // A Filled image at 1 or more falls through to the plain DrawSprite below.
    if (filled && fillAmount < 1) {
      renderer.DrawSpriteFilled(*sprite, toScreen, rect, c, {fillMethod, fillOrigin, fillAmount, fillClockwise});
    } else if (type == Type::Sliced) {
      renderer.DrawSpriteSliced(*sprite, toScreen, rect, c);
    } else {
      renderer.DrawSprite(*sprite, toScreen, rect, c);
    }
    return;
  }
  // No sprite: a flat rectangle, cut like a filled picture would be.
  Rect r = rect;
  if (filled && fillAmount < 1) {
    switch (fillMethod) {
      case FillMethod::Horizontal:
        // The origin has to move before the width shrinks: at width 200 and fillAmount 0.25, x
        // moves by 150 and the width becomes 50, leaving the right-hand quarter.
        if (fillOrigin == FillOrigin::Right) r.x += r.width * (1 - fillAmount);
        r.width *= fillAmount;
        break;
      case FillMethod::Vertical:
        if (fillOrigin == FillOrigin::Top) r.y += r.height * (1 - fillAmount);
        r.height *= fillAmount;
        break;
      case FillMethod::Radial360: {
        std::vector<Vec2> outline;
        float start = fillOrigin == FillOrigin::Right ? 0.f : fillOrigin == FillOrigin::Top ? 90.f
                      : fillOrigin == FillOrigin::Left ? 180.f : 270.f;
        float sweep = 360.0f * fillAmount * (fillClockwise ? -1.f : 1.f);
        // The longer side as radius reaches past the corners: a 100 × 100 rectangle has them about
        // 71 from its centre.
        shapes::OutlineSector(outline, r.Center(), std::max(r.width, r.height), start, sweep);
        // Keep the slice inside the rectangle by clipping to its screen box.
        Vec2 a = toScreen.Apply({r.x, r.y}), b = toScreen.Apply({r.x + r.width, r.y + r.height});
        SDL_Rect clip{int(std::min(a.x, b.x)), int(std::min(a.y, b.y)), int(std::fabs(b.x - a.x) + 0.5f),
                      int(std::fabs(b.y - a.y) + 0.5f)};
        renderer.PushClipRect(clip);
        renderer.FillShape(outline, toScreen, c);
        renderer.PopClipRect();
        return;
      }
    }
  }
  Mesh& mesh = renderer.Scratch();
  shapes::FillRect(mesh, toScreen, r, c);
  renderer.DrawMesh(mesh);
}

}  // namespace engine
