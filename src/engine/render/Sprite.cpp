#include "engine/render/Sprite.h"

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

void SpriteAtlas::Clear() {
  sprites_.clear();
  order_.clear();
  textures_.clear();
}

}  // namespace engine
