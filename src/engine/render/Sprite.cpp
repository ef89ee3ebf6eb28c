/*
 * Keeps one record per picture name and the textures behind them, drawing a recipe's picture only
 * when its texture is first asked for. Add and AddRecipe both go through AddRegion; Texture later
 * runs the stored recipe once, then either copies the result into a shared page through Place or
 * keeps it as a texture of its own. Sprites hold plain pointers, while textures_ owns what they
 * point to, pages included. EnablePages affects only pictures drawn after it, since earlier ones
 * are not moved.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

#include "engine/object/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

SpriteAtlas* SpriteAtlas::Current() {
  Renderer* r = Renderer::Current();
  return r ? &r->atlas() : nullptr;
}

const Sprite* SpriteAtlas::Get(std::string_view name) {
  SpriteAtlas* atlas = Current();
  return atlas ? atlas->Find(name) : nullptr;
}

const Sprite* SpriteAtlas::Add(Sprite sprite, TexturePtr texture) {
  if (texture) {
    sprite.texture = texture.get();
    // A zero width or height selects the whole texture, so its size is read back from SDL.
    if (sprite.region.w == 0 || sprite.region.h == 0) {
      int w = 0, h = 0;
      SDL_QueryTexture(sprite.texture, nullptr, nullptr, &w, &h);
      sprite.region = {0, 0, w, h};
    }
    textures_.push_back(std::move(texture));
  }
  return AddRegion(std::move(sprite));
}

const Sprite* SpriteAtlas::AddRegion(Sprite sprite) {
  // A sprite added under a recipe's name cancels that recipe. AddRecipe therefore stores its
  // recipe after calling here; stored earlier, it would be erased at once.
  if (auto r = recipes_.find(std::string_view(sprite.name)); r != recipes_.end()) recipes_.erase(r);
  auto it = sprites_.find(std::string_view(sprite.name));
  // A known name is overwritten in place: its address and its position in order_ stay the same.
  if (it != sprites_.end()) {
    *it->second = std::move(sprite);
    return it->second.get();
  }
  std::string key = sprite.name;
  order_.push_back(key);
  auto owned = std::make_unique<Sprite>(std::move(sprite));
  const Sprite* raw = owned.get();
  sprites_.emplace(std::move(key), std::move(owned));
  return raw;
}

const Sprite* SpriteAtlas::Find(std::string_view name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : it->second.get();
}

const Sprite* SpriteAtlas::AddRecipe(Sprite sprite, Recipe make) {
  // A null texture marks the picture as not drawn yet; with any other value Texture would return
  // early and never run the recipe.
  sprite.texture = nullptr;
  std::string name = sprite.name;
  const Sprite* added = AddRegion(std::move(sprite));
  recipes_[name] = std::move(make);
  return added;
}

SDL_Texture* SpriteAtlas::Texture(const Sprite& sprite) {
  if (sprite.texture) return sprite.texture;
  auto it = recipes_.find(std::string_view(sprite.name));
  if (it == recipes_.end()) return nullptr;
  Recipe make = std::move(it->second);
  recipes_.erase(it);  // tried once: a failed picture logs once, not every frame
  TexturePtr texture = make();
  if (!texture) {
    log::Error("[Atlas] the picture '" + sprite.name + "' could not be drawn; it stays blank");
    return nullptr;
  }
  int w = 0, h = 0;
  SDL_QueryTexture(texture.get(), nullptr, nullptr, &w, &h);
  if (w != sprite.region.w || h != sprite.region.h) {
    log::Error("[Atlas] the picture '" + sprite.name + "' came out " + std::to_string(w) + "x" + std::to_string(h) +
               " instead of " + std::to_string(sprite.region.w) + "x" + std::to_string(sprite.region.h));
  }
  // Place changes the region as well as the texture, so it needs the atlas's own non-const record.
  // The lookup relies on each recipe having a sprite of the same name, which AddRecipe and Clear
  // keep true.
  Sprite& owned = *sprites_.find(std::string_view(sprite.name))->second;
  if (pageRenderer_ && Place(owned, texture.get())) return owned.texture;  // the picture's own texture goes
  sprite.texture = texture.get();
  textures_.push_back(std::move(texture));
  return sprite.texture;
}

namespace {
constexpr int kPageSize = 1024;  // 4 MB a page: the pictures of a play frame fit in one or two
constexpr int kLargestPaged = 512;  // full-screen backgrounds keep textures of their own
constexpr int kGutter = 1;          // repeated edge pixels round each picture
}  // namespace

void SpriteAtlas::EnablePages(SDL_Renderer* renderer, std::function<void()> flush) {
  pageRenderer_ = renderer;
  flush_ = std::move(flush);
}

bool SpriteAtlas::Place(Sprite& sprite, SDL_Texture* picture) {
  int w = 0, h = 0;
  SDL_QueryTexture(picture, nullptr, nullptr, &w, &h);
  const SDL_Rect src{0, 0, w, h};
  // Returning false leaves the sprite untouched, and Texture then keeps the picture's own texture.
  if (w <= 0 || h <= 0 || w > kLargestPaged || h > kLargestPaged) return false;
  const int cellW = w + 2 * kGutter, cellH = h + 2 * kGutter;
  // A full row moves down by its tallest cell. With pageX_ at 960, a picture 100 wide needs a
  // 102-pixel cell, and 1062 exceeds 1024, so it starts the next shelf at x 0.
  if (page_ && pageX_ + cellW > kPageSize) {
    pageX_ = 0;
    pageY_ += shelf_;
    shelf_ = 0;
  }
  // A full page is only left behind, not freed: textures_ still owns it and earlier sprites still
  // point to it.
  if (!page_ || pageY_ + cellH > kPageSize) {
    TexturePtr page(SDL_CreateTexture(pageRenderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kPageSize, kPageSize));
    if (!page) {
      pageRenderer_ = nullptr;  // this renderer cannot draw into textures: pictures keep their own
      return false;
    }
    SDL_SetTextureBlendMode(page.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(page.get(), SDL_ScaleModeLinear);
    page_ = page.get();
    textures_.push_back(std::move(page));
    pageX_ = pageY_ = shelf_ = 0;
    if (flush_) flush_();
    SDL_Texture* previous = SDL_GetRenderTarget(pageRenderer_);
    SDL_SetRenderTarget(pageRenderer_, page_);
    SDL_SetRenderDrawBlendMode(pageRenderer_, SDL_BLENDMODE_NONE);
    // A new target texture starts with undefined content, so it is cleared to fully transparent.
    SDL_SetRenderDrawColor(pageRenderer_, 0, 0, 0, 0);
    SDL_RenderClear(pageRenderer_);
    SDL_SetRenderDrawBlendMode(pageRenderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(pageRenderer_, previous);
  }
  // The region leaves the gutter out: a 100x50 picture in the first cell takes 102x52 pixels, but
  // its region is {1, 1, 100, 50}.
  const int x = pageX_ + kGutter, y = pageY_ + kGutter;
  if (flush_) flush_();
  SDL_Texture* previous = SDL_GetRenderTarget(pageRenderer_);
  // SDL keeps the window's viewport and clip aside while the page is the target.
  SDL_SetRenderTarget(pageRenderer_, page_);
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(picture, &blend);
  SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);  // copied as it is, alpha and all
  SDL_ScaleMode scale = SDL_ScaleModeLinear;
  SDL_GetTextureScaleMode(picture, &scale);
  SDL_SetTextureScaleMode(picture, SDL_ScaleModeNearest);
  // The picture, then its edge rows and columns (and corners) once more just outside it.
  const SDL_Rect parts[9][2] = {
      {{src.x, src.y, w, h}, {x, y, w, h}},
      {{src.x, src.y, w, 1}, {x, y - 1, w, 1}},
      {{src.x, src.y + h - 1, w, 1}, {x, y + h, w, 1}},
      {{src.x, src.y, 1, h}, {x - 1, y, 1, h}},
      {{src.x + w - 1, src.y, 1, h}, {x + w, y, 1, h}},
      {{src.x, src.y, 1, 1}, {x - 1, y - 1, 1, 1}},
      {{src.x + w - 1, src.y, 1, 1}, {x + w, y - 1, 1, 1}},
      {{src.x, src.y + h - 1, 1, 1}, {x - 1, y + h, 1, 1}},
      {{src.x + w - 1, src.y + h - 1, 1, 1}, {x + w, y + h, 1, 1}},
  };
  bool ok = true;
  // The copy stands before `&& ok`, so the remaining parts are still drawn after one has failed.
  for (const auto& part : parts) ok = SDL_RenderCopy(pageRenderer_, picture, &part[0], &part[1]) == 0 && ok;
  SDL_RenderFlush(pageRenderer_);
  SDL_SetRenderTarget(pageRenderer_, previous);
  SDL_SetTextureBlendMode(picture, blend);
  SDL_SetTextureScaleMode(picture, scale);
  // The cursor has not moved yet, so after a failed copy the next picture reuses this cell.
  if (!ok) return false;
  pageX_ += cellW;
  shelf_ = std::max(shelf_, cellH);
  sprite.texture = page_;
  sprite.region = {x, y, w, h};
  return true;
}

void SpriteAtlas::RealiseAll() {
  for (const std::string& name : order_) {
    if (const Sprite* s = Find(name)) (void)Texture(*s);
  }
}

// Every Sprite pointer handed out dies here. The page renderer and flush callback stay set, so
// paging remains on and the next small picture opens a fresh page.
void SpriteAtlas::Clear() {
  page_ = nullptr;
  pageX_ = pageY_ = shelf_ = 0;
  recipes_.clear();
  sprites_.clear();
  order_.clear();
  textures_.clear();
}

}  // namespace engine
