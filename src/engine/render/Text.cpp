/*
 * Turns text into textures and keeps them for reuse, keyed by a hash of the text and its style.
 * Get looks for a stored entry, and on a miss takes a font from Font, renders a surface and
 * uploads it; Measure gives a single line's size without making a texture. LoadFonts has to
 * succeed first, since Font opens files from the paths it stores. Get stamps entries with the
 * current frame, and Trim drops those left unused too long.
 */
#include "engine/render/Text.h"

#include <functional>

#include "engine/object/Log.h"

namespace engine {
namespace {

// Mixing depends on order, so swapping two values, such as outline and wrap width, generally gives
// another hash.
uint64_t Mix(uint64_t h, uint64_t v) { return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)); }

uint64_t EntryKey(std::string_view text, int pixelSize, bool bold, int outlinePixels, int wrapPixels,
                  TextAlignH align) {
  uint64_t h = std::hash<std::string_view>{}(text);
  h = Mix(h, static_cast<uint64_t>(pixelSize));
  h = Mix(h, bold ? 1 : 0);
  h = Mix(h, static_cast<uint64_t>(outlinePixels));
  h = Mix(h, static_cast<uint64_t>(wrapPixels));
  return Mix(h, static_cast<uint64_t>(align));
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) { measureBuffer_.reserve(256); }

// The fonts are closed by hand because the map holds plain pointers; SDL_ttf must still be
// initialised at this point.
TextCache::~TextCache() {
  entries_.clear();
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
}

bool TextCache::LoadFonts(const std::string& regularPath, const std::string& boldPath) {
  // Both files are opened once as a test before either path is stored, so a failure leaves the
  // previous paths in place.
  for (const std::string* path : {&regularPath, &boldPath}) {
    TTF_Font* probe = TTF_OpenFont(path->c_str(), 12);
    if (!probe) {
      log::Error("[Text] cannot open font '" + *path + "': " + TTF_GetError() +
                 " (install fonts-dejavu-core or point the renderer at another TTF)");
      return false;
    }
    TTF_CloseFont(probe);
  }
  regularPath_ = regularPath;
  boldPath_ = boldPath;
  return true;
}

TTF_Font* TextCache::Font(int pixelSize, bool bold, int outlinePixels) {
  // Size, outline and weight are packed into separate bits: size 24 with outline 2 in bold gives
  // (24 << 20) | 4 | 1 = 25165829. The outline is part of the key because it is set on the font
  // itself, so each outline width needs its own font.
  uint64_t key = (static_cast<uint64_t>(pixelSize) << 20) | (static_cast<uint64_t>(outlinePixels) << 1) |
                 (bold ? 1u : 0u);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont((bold ? boldPath_ : regularPath_).c_str(), pixelSize);
  if (!font) {
    log::Error(std::string("[Text] cannot open font at size ") + std::to_string(pixelSize) + ": " + TTF_GetError());
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  if (outlinePixels > 0) TTF_SetFontOutline(font, outlinePixels);
  fonts_.emplace(key, font);
  return font;
}

const TextCache::Entry* TextCache::Get(std::string_view text, int pixelSize, bool bold, int outlinePixels,
                                       int wrapPixels, TextAlignH align) {
  if (text.empty() || !ready() || pixelSize <= 0) return nullptr;
  // Sizes above 1000 are capped before the key is made, so requests for 1200 and 1000 share one
  // entry.
  pixelSize = std::min(pixelSize, 1000);
  uint64_t key = EntryKey(text, pixelSize, bold, outlinePixels, wrapPixels, align);
  auto [first, last] = entries_.equal_range(key);
  for (auto it = first; it != last; ++it) {
    Entry& e = *it->second;
    // Equal hashes do not prove equal text, so the stored text and style are compared too.
    if (e.text == text && e.pixelSize == pixelSize && e.bold == bold && e.outlinePixels == outlinePixels &&
        e.wrapPixels == wrapPixels) {
      e.lastUsedFrame = frame_;
      return &e;
    }
  }
  TTF_Font* font = Font(pixelSize, bold, outlinePixels);
  if (!font) return nullptr;
  auto entry = std::make_unique<Entry>();
  entry->text.assign(text);
  entry->pixelSize = pixelSize;
  entry->bold = bold;
  entry->outlinePixels = outlinePixels;
  entry->wrapPixels = wrapPixels;
  entry->lastUsedFrame = frame_;
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* surface = nullptr;
  // A wrap width of 0 or less means a single line, where alignment has no effect on the picture.
  if (wrapPixels > 0) {
    TTF_SetFontWrappedAlign(font, align == TextAlignH::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == TextAlignH::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                               : TTF_WRAPPED_ALIGN_CENTER);
    surface = TTF_RenderUTF8_Blended_Wrapped(font, entry->text.c_str(), white, static_cast<Uint32>(wrapPixels));
  } else {
    surface = TTF_RenderUTF8_Blended(font, entry->text.c_str(), white);
  }
  // Failures are not cached, so the next call with the same text tries again.
  if (!surface) {
    log::Error("[Text] cannot draw text '" + entry->text + "': " + TTF_GetError());
    return nullptr;
  }
  entry->width = surface->w;
  entry->height = surface->h;
  entry->texture.reset(SDL_CreateTextureFromSurface(renderer_, surface));
  SDL_FreeSurface(surface);
  if (!entry->texture) return nullptr;
  SDL_SetTextureBlendMode(entry->texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(entry->texture.get(), SDL_ScaleModeLinear);
  // The entry lives on the heap, so this pointer survives growth of the map but not the entry's
  // removal by Trim.
  const Entry* raw = entry.get();
  entries_.emplace(key, std::move(entry));
  return raw;
}

Vec2 TextCache::Measure(std::string_view text, int pixelSize, bool bold) {
  if (text.empty() || !ready() || pixelSize <= 0) return {0, 0};
  TTF_Font* font = Font(std::min(pixelSize, 1000), bold, 0);
  if (!font) return {0, 0};
  // Reuse the cached line when there is one: measuring then costs nothing.
  uint64_t key = EntryKey(text, pixelSize, bold, 0, 0, TextAlignH::Center);
  auto [first, last] = entries_.equal_range(key);
  for (auto it = first; it != last; ++it) {
    if (it->second->text == text) return {float(it->second->width), float(it->second->height)};
  }
  // SDL_ttf needs a terminated string, which a string_view does not promise; the member buffer
  // avoids a new allocation for most short texts.
  measureBuffer_.assign(text);
  int w = 0, h = 0;
  TTF_SizeUTF8(font, measureBuffer_.c_str(), &w, &h);
  return {float(w), float(h)};
}

void TextCache::Trim(int64_t currentFrame, int64_t maxAgeFrames) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // The limit itself is still kept: with a maximum age of 60, an entry last used in frame 100
    // goes at frame 161. Erasing returns the next iterator, so the loop advances only when nothing
    // was removed.
    if (currentFrame - it->second->lastUsedFrame > maxAgeFrames) it = entries_.erase(it);
    else ++it;
  }
}

}  // namespace engine
