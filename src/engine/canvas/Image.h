#pragma once
// Image: a sprite stretched over the element's rectangle, tinted; sliced sprites keep their corners; a
// filled image shows `fillAmount` of itself cut by `fillMethod`. Without a sprite it is a plain rectangle of
// its colour (a background or a hit area).

#include <string>
#include <string_view>

#include "engine/canvas/Graphic.h"
#include "engine/render/Sprite.h"

namespace engine {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };

  const Sprite* sprite = nullptr;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::Left;
  bool fillClockwise = true;
  float fillAmount = 1.0f;

  // Looks the name up in the atlas; a name the atlas lacks leaves no sprite and logs which name to add.
  void SetSprite(std::string_view name);
  // "" without a sprite.
  [[nodiscard]] std::string_view spriteName() const { return sprite ? std::string_view(sprite->name) : ""; }
  void SetFillAmount(float amount) { fillAmount = Clamp01(amount); }
  // Sizes the element to the sprite's pixels (nothing without a sprite).
  void SetNativeSize();

  void DrawGraphic(Renderer& renderer, const Affine2D& toScreen, Rect rect, float alpha) override;
};

}  // namespace engine
