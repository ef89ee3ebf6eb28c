#pragma once
// Text through SDL2_ttf with DejaVu Sans. Rendered lines are cached as white textures keyed by
// (text, pixel size, bold, outline, wrap width) and tinted when drawn, so a text that does not change costs
// no work and no allocation per frame; entries unused for a few seconds of frames are dropped.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/object/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

struct TextStyle {
  float size = 48;  // font size in local units (canvas units, or pixels when drawing in screen space)
  Color color = Color::White();
  bool bold = false;
  TextAlignH alignH = TextAlignH::Center;
  TextAlignV alignV = TextAlignV::Middle;
  // Lines break at the box width when set (whole words).
  bool wrap = false;
  // A single line wider than its box is drawn at the largest smaller size that fits it (numbers of any
  // length keep to their box). Ignored with `wrap`.
  bool shrinkToFit = false;
  // Outline around the glyphs, width in local units; 0 = none.
  float outlineWidth = 0;
  Color outlineColor = Color::Black();
  // Drop shadow offset in local units (y up); {0,0} = none.
  Vec2 shadowOffset{0, 0};
  Color shadowColor = Color(0, 0, 0, 0.5f);
};

class TextCache {
 public:
  struct Entry {
    TexturePtr texture;
    int width = 0, height = 0;  // pixels
    int64_t lastUsedFrame = 0;
    // Key fields, compared on a hash hit.
    std::string text;
    int pixelSize = 0, outlinePixels = 0, wrapPixels = 0;
    bool bold = false;
  };

  explicit TextCache(SDL_Renderer* renderer);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // Regular and bold DejaVu Sans; false (with a log line naming the path) when the font cannot be read.
  bool LoadFonts(const std::string& regularPath, const std::string& boldPath);
  [[nodiscard]] bool ready() const { return !regularPath_.empty(); }

  // The rendered line(s) for these settings (wrapPixels 0 = no wrap), nullptr for empty text or no font.
  const Entry* Get(std::string_view text, int pixelSize, bool bold, int outlinePixels, int wrapPixels,
                   TextAlignH align);
  // Size in pixels of one line without rendering it.
  [[nodiscard]] Vec2 Measure(std::string_view text, int pixelSize, bool bold);
  // Drops entries not used within `maxAgeFrames` of `currentFrame`.
  void Trim(int64_t currentFrame, int64_t maxAgeFrames);
  [[nodiscard]] size_t size() const { return entries_.size(); }
  void SetFrame(int64_t frame) { frame_ = frame; }

  // Default font files (fonts-dejavu-core).
  static constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

 private:
  TTF_Font* Font(int pixelSize, bool bold, int outlinePixels);

  SDL_Renderer* renderer_;
  std::string regularPath_, boldPath_;
  std::unordered_map<uint64_t, TTF_Font*> fonts_;  // key: size, bold, outline
  std::unordered_multimap<uint64_t, std::unique_ptr<Entry>> entries_;
  std::string measureBuffer_;  // SDL_ttf wants a terminated string; reused so measuring allocates nothing
  int64_t frame_ = 0;
};

}  // namespace engine
