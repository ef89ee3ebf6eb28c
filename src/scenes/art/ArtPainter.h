#pragma once
// ArtPainter: draws one picture at a time with the renderer's shapes and text into a transparent offscreen
// surface, then hands it to the game's atlas as a texture. Local space is the picture's pixels, origin at
// the lower-left corner, y up.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Renderer.h"

namespace art {

struct PictureOptions {
  engine::Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;
  float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
  void Slice(float all) { borderLeft = borderBottom = borderRight = borderTop = all; }
  void ApplyTo(engine::Sprite& s) const {
    s.pivot = pivot;
    s.pixelsPerUnit = pixelsPerUnit;
    s.borderLeft = borderLeft, s.borderBottom = borderBottom, s.borderRight = borderRight, s.borderTop = borderTop;
  }
};

class ArtPainter {
 public:
  // `target`: the renderer whose atlas receives the pictures. Largest picture: maxWidth × maxHeight.
  ArtPainter(engine::Renderer& target, int maxWidth, int maxHeight);
  ~ArtPainter();
  [[nodiscard]] bool ok() const { return ok_; }

  // A picture of width × height design units, stored at `scale` pixels per unit (0.5: half-size texture).
  void Begin(int width, int height, float scale = 1.0f);
  // What was drawn since Begin, as a texture of the target renderer.
  [[nodiscard]] engine::TexturePtr Finish();
  // The same, and its pixels kept in the disk cache under `cacheName` for `key` (what made the picture).
  [[nodiscard]] engine::TexturePtr Finish(std::string_view cacheName, uint64_t key);
  // A picture of pixelWidth × pixelHeight kept by an earlier Finish(cacheName, key), as a texture of the target
  // renderer; nullptr when the cache has none for this key (or a damaged one): paint it then.
  [[nodiscard]] engine::TexturePtr Cached(std::string_view cacheName, uint64_t key, int pixelWidth, int pixelHeight);
  // Adds what was drawn since Begin to the target's atlas under `name`.
  const engine::Sprite* End(const std::string& name, const PictureOptions& options = {});
  // The pixels drawn since Begin, straight (not premultiplied) RGBA; the caller frees it.
  SDL_Surface* Capture();

  [[nodiscard]] const engine::Affine2D& local() const { return local_; }
  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }
  [[nodiscard]] engine::Vec2 center() const { return {width_ / 2.0f, height_ / 2.0f}; }

  // Shapes in picture pixels (y up). Each draws at once.
  engine::Mesh& mesh() { return mesh_; }
  void Flush();  // draws what was built into mesh()
  void Fill(const std::vector<engine::Vec2>& outline, const engine::Paint& paint, float feather = 1.0f);
  void Stroke(const std::vector<engine::Vec2>& outline, float width, const engine::Paint& paint, bool closed = true);
  void Circle(engine::Vec2 c, float r, const engine::Paint& paint);
  void Ring(engine::Vec2 c, float outer, float inner, const engine::Paint& paint, float start = 0, float sweep = 360);
  void RoundRect(engine::Rect r, float radius, const engine::Paint& paint);
  void RoundRectStroke(engine::Rect r, float radius, float width, const engine::Paint& paint);
  void Star(engine::Vec2 c, float outer, float inner, const engine::Paint& paint, int points = 5, float rot = 90);
  void Heart(engine::Vec2 c, float size, const engine::Paint& paint);
  void Glow(engine::Vec2 c, float r, engine::Color inner);
  void Text(const std::string& text, const engine::TextStyle& style, engine::Rect box,
            const engine::Affine2D& extra = {});
  // A scratch outline vector, cleared.
  std::vector<engine::Vec2>& Outline();

  [[nodiscard]] engine::Renderer& painter() { return *painter_; }

 private:
  engine::Renderer& target_;
  std::unique_ptr<engine::Renderer> painter_;
  engine::Mesh mesh_;
  std::vector<engine::Vec2> outline_;
  engine::Affine2D local_;
  int width_ = 0, height_ = 0;
  int pixelWidth_ = 0, pixelHeight_ = 0;
  bool ok_ = false;
};

}  // namespace art
