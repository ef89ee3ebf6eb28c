#pragma once
// SpriteRenderer: draws a sprite at its object's world transform, at the sprite's native world size
// (pixels / pixelsPerUnit) around its pivot, tinted by `color`, ordered by layer and sortingOrder.

#include <string_view>

#include "engine/object/Component.h"
#include "engine/render/Renderer.h"

namespace engine {

class SpriteRenderer : public Component, public Drawable {
 public:
  const Sprite* sprite = nullptr;
  Color color = Color::White();
  bool flipX = false, flipY = false;

  // Looks the name up in the atlas; a missing name leaves no sprite and logs once per name.
  void SetSprite(std::string_view name);
  [[nodiscard]] std::string_view spriteName() const;

  void Draw(Renderer& renderer) override;
  [[nodiscard]] bool IsVisible() const override;

 protected:
  void OnEnable() override { Register(); }
  void OnDisable() override { Unregister(); }
};

}  // namespace engine
