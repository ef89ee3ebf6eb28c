#pragma once
// Sprites and the sprite atlas.
//
// A Sprite is a named region of a texture with a native size in pixels, a pivot and optional slice borders.
// The atlas owns every texture it hands out; a `const Sprite*` stays valid until the atlas is cleared or the
// same name is added again (pictures built at start-up are never replaced later, so holding one is safe).
//
// Names are snake_case: "arrow_left", "rating_perfect", "grade_3", "icon_gold", ... The full list the game's
// art registers is in src/scenes/art/GameArt.h. A PNG at assets/art/NAME.png replaces the drawn picture NAME.

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/object/Math.h"

namespace engine {

struct SDLTextureDeleter {
  void operator()(SDL_Texture* t) const {
    if (t) SDL_DestroyTexture(t);
  }
};
using TexturePtr = std::unique_ptr<SDL_Texture, SDLTextureDeleter>;

struct Sprite {
  std::string name;
  // Owned by the atlas. nullptr until first drawn for a picture added as a recipe: draw through the
  // Renderer (or ask SpriteAtlas::Texture), never read this directly.
  mutable SDL_Texture* texture = nullptr;
  SDL_Rect region{};               // pixels inside the texture
  Vec2 pivot{0.5f, 0.5f};          // 0..1 from the lower-left corner
  float pixelsPerUnit = 100.0f;    // world units = native pixels / pixelsPerUnit (SpriteRenderer)
  // Slice borders in pixels (left, bottom, right, top); all 0 = not sliceable.
  float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;

  [[nodiscard]] Vec2 nativeSize() const { return {float(region.w), float(region.h)}; }
  [[nodiscard]] Vec2 worldSize() const { return nativeSize() / pixelsPerUnit; }
  [[nodiscard]] bool sliceable() const { return borderLeft + borderBottom + borderRight + borderTop > 0; }
};

// How an image is cut when its fill amount is below 1.
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal: Left/Right. Vertical: Bottom/Top. Radial360: where the sweep starts (Bottom/Right/Top/Left).
enum class FillOrigin { Left, Right, Bottom, Top };

struct FillSettings {
  FillMethod method = FillMethod::Horizontal;
  FillOrigin origin = FillOrigin::Left;
  float amount = 1.0f;     // 0..1
  bool clockwise = true;   // Radial360 only
};

class SpriteAtlas {
 public:
  SpriteAtlas() = default;
  SpriteAtlas(const SpriteAtlas&) = delete;
  SpriteAtlas& operator=(const SpriteAtlas&) = delete;

  // The current renderer's atlas; nullptr when no renderer exists (tests of pure logic).
  [[nodiscard]] static SpriteAtlas* Current();
  // Shorthand for Current()->Find(name); nullptr when missing or when no renderer exists.
  [[nodiscard]] static const Sprite* Get(std::string_view name);

  // Takes the texture; the sprite covers `region` of it (the whole texture when region.w == 0).
  const Sprite* Add(Sprite sprite, TexturePtr texture);
  // Adds a sprite on a texture that another atlas entry already owns (several regions of one page).
  const Sprite* AddRegion(Sprite sprite);
  // Adds a picture drawn the first time it is needed: `sprite.region` gives its size (layout can use it at
  // once); `make` returns a texture of exactly that size. Start-up stays fast however much art there is.
  using Recipe = std::function<TexturePtr()>;
  const Sprite* AddRecipe(Sprite sprite, Recipe make);
  // The sprite's texture, drawing it now if it is a recipe not drawn yet; nullptr if it cannot be made.
  SDL_Texture* Texture(const Sprite& sprite);
  // Pictures drawn from recipes from now on are copied into shared pages of `renderer` (which must draw into
  // textures), so pictures drawn one after another share a texture and go to SDL as one batch. Each copy gets
  // its edge pixels repeated round it, so filtering at its border reads what the picture's own texture gave.
  // `flush` sends pending drawing before the copy switches the render target. Off until called.
  void EnablePages(SDL_Renderer* renderer, std::function<void()> flush);
  // Draws every recipe not drawn yet (before a run that must not hitch, or to review them all).
  void RealiseAll();
  [[nodiscard]] const Sprite* Find(std::string_view name) const;
  [[nodiscard]] bool Contains(std::string_view name) const { return Find(name) != nullptr; }
  // Every name, in the order added.
  [[nodiscard]] const std::vector<std::string>& names() const { return order_; }
  void Clear();

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::unique_ptr<Sprite>, Hash, std::equal_to<>> sprites_;
  std::vector<TexturePtr> textures_;
  std::vector<std::string> order_;
  std::unordered_map<std::string, Recipe, Hash, std::equal_to<>> recipes_;
  // Shared pages: shelves filled left to right, top to bottom.
  bool Place(Sprite& sprite, SDL_Texture* picture);
  SDL_Renderer* pageRenderer_ = nullptr;
  std::function<void()> flush_;
  SDL_Texture* page_ = nullptr;  // owned by textures_
  int pageX_ = 0, pageY_ = 0, shelf_ = 0;
};

}  // namespace engine
