#include "engine/render/Sprite.h"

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
  if (auto r = recipes_.find(std::string_view(sprite.name)); r != recipes_.end()) recipes_.erase(r);
  auto it = sprites_.find(std::string_view(sprite.name));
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
  sprite.texture = texture.get();
  textures_.push_back(std::move(texture));
  return sprite.texture;
}

void SpriteAtlas::RealiseAll() {
  for (const std::string& name : order_) {
    if (const Sprite* s = Find(name)) (void)Texture(*s);
  }
}

void SpriteAtlas::Clear() {
  recipes_.clear();
  sprites_.clear();
  order_.clear();
  textures_.clear();
}

}  // namespace engine
