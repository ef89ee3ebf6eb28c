#pragma once
// UISprite: an image that takes its pictures from an atlas by name.

#include <string_view>

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/Math.h"

namespace engine {
class Image;
class SpriteAtlas;
}  // namespace engine

class UISprite : public engine::Component {
 public:
  // Not owned; the renderer's atlas in the game.
  engine::SpriteAtlas* Atlas = nullptr;
  engine::Handle<engine::Image> image;

  // Without atlas or image nothing happens; a name the atlas lacks leaves the image without a picture.
  void SetSprite(std::string_view spriteName);
  void SetAlpha(float alpha);
  void SetColor(engine::Color c);
  void MakePixelPerfect();
  void Hide();
  void Show();

 protected:
  // Takes the image on its own object when none is set.
  void Start() override;
};
