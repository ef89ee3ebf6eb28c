/*
 * Resolves a sprite by name and draws it through the object's world matrix, with IsVisible
 * guarding the null sprite that Draw does not check for.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/object/Log.h"
#include "engine/object/Object.h"

namespace engine {

void SpriteRenderer::SetSprite(std::string_view name) {
  sprite = SpriteAtlas::Get(name);
  if (!sprite) {
    log::Warning("[SpriteRenderer] '" + object().Path() + "': no picture named '" + std::string(name) +
                 "' in the atlas; add it to the game art or assets/art/" + std::string(name) + ".png");
  }
}

std::string_view SpriteRenderer::spriteName() const { return sprite ? std::string_view(sprite->name) : ""; }

bool SpriteRenderer::IsVisible() const {
  return sprite && color.a > 0 && enabled() && object().activeInHierarchy() && !isDestroyed();
}

void SpriteRenderer::Draw(Renderer& renderer) {
  Vec2 size = sprite->worldSize();
  Affine2D m = renderer.WorldToScreen() * transform().WorldMatrix();
  // The flip is the rightmost factor, so it acts on local points first and mirrors the picture
  // about its pivot.
  if (flipX || flipY) m = m * Affine2D{flipX ? -1.0f : 1.0f, 0, 0, flipY ? -1.0f : 1.0f, 0, 0};
  // The pivot lands on the local origin: size 2x1 with pivot 0.5, 0.5 starts at -1, -0.5.
  Rect rect{-sprite->pivot.x * size.x, -sprite->pivot.y * size.y, size.x, size.y};
  renderer.DrawSprite(*sprite, m, rect, color);
}

}  // namespace engine
