#include "scenes/art/ArtPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/object/Log.h"

namespace art {

using namespace engine;

ArtPainter::ArtPainter(Renderer& target, int maxWidth, int maxHeight) : target_(target) {
  painter_ = std::make_unique<Renderer>(false);
  RendererConfig config;
  config.headless = true;
  config.width = maxWidth;
  config.height = maxHeight;
  ok_ = painter_->Init(config);
  if (!ok_) log::Error("[Art] cannot start the offscreen painter: " + painter_->error());
  mesh_.Reserve(8192, 16384);
  outline_.reserve(512);
}

ArtPainter::~ArtPainter() = default;

void ArtPainter::Begin(int width, int height, float scale) {
  width_ = width;
  height_ = height;
  pixelWidth_ = std::max(1, int(std::lround(width * scale)));
  pixelHeight_ = std::max(1, int(std::lround(height * scale)));
  local_ = {scale, 0, 0, -scale, 0, float(pixelHeight_)};
  // Only the picture's corner of the page is cleared and read back: the page is as big as the largest picture.
  painter_->Flush();
  SDL_Renderer* r = painter_->sdl();
  SDL_Rect region{0, 0, pixelWidth_, pixelHeight_};
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
  SDL_RenderFillRect(r, &region);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

SDL_Surface* ArtPainter::Capture() {
  Flush();
  SDL_Surface* out = painter_->ReadPixels({0, 0, pixelWidth_, pixelHeight_});
  // Blending onto a clear surface leaves colour multiplied by coverage; textures want it straight.
  Renderer::Unpremultiply(out);
  return out;
}

TexturePtr ArtPainter::Finish() {
  SDL_Surface* surface = Capture();
  if (!surface) return nullptr;
  TexturePtr texture = target_.CreateTexture(surface);
  SDL_FreeSurface(surface);
  if (!texture) log::Error(std::string("[Art] cannot make a texture: ") + SDL_GetError());
  return texture;
}

const Sprite* ArtPainter::End(const std::string& name, const PictureOptions& options) {
  TexturePtr texture = Finish();
  if (!texture) return nullptr;
  Sprite s;
  s.name = name;
  options.ApplyTo(s);
  return target_.atlas().Add(std::move(s), std::move(texture));
}

void ArtPainter::Flush() {
  painter_->DrawMesh(mesh_);
  mesh_.Clear();
}

std::vector<Vec2>& ArtPainter::Outline() {
  outline_.clear();
  return outline_;
}

void ArtPainter::Fill(const std::vector<Vec2>& outline, const Paint& paint, float feather) {
  shapes::FillPolygon(mesh_, local_, outline, paint, feather);
  Flush();
}

void ArtPainter::Stroke(const std::vector<Vec2>& outline, float width, const Paint& paint, bool closed) {
  shapes::StrokePolygon(mesh_, local_, outline, closed, width, paint);
  Flush();
}

void ArtPainter::Circle(Vec2 c, float r, const Paint& paint) {
  shapes::Circle(mesh_, local_, c, r, paint);
  Flush();
}

void ArtPainter::Ring(Vec2 c, float outer, float inner, const Paint& paint, float start, float sweep) {
  shapes::Ring(mesh_, local_, c, outer, inner, paint, start, sweep);
  Flush();
}

void ArtPainter::RoundRect(Rect r, float radius, const Paint& paint) {
  shapes::RoundedRect(mesh_, local_, r, radius, paint);
  Flush();
}

void ArtPainter::RoundRectStroke(Rect r, float radius, float width, const Paint& paint) {
  shapes::RoundedRectOutline(mesh_, local_, r, radius, width, paint);
  Flush();
}

void ArtPainter::Star(Vec2 c, float outer, float inner, const Paint& paint, int points, float rot) {
  shapes::Star(mesh_, local_, c, outer, inner, paint, points, rot);
  Flush();
}

void ArtPainter::Heart(Vec2 c, float size, const Paint& paint) {
  shapes::Heart(mesh_, local_, c, size, paint);
  Flush();
}

void ArtPainter::Glow(Vec2 c, float r, Color inner) {
  shapes::Glow(mesh_, local_, c, r, inner);
  Flush();
}

void ArtPainter::Text(const std::string& text, const TextStyle& style, Rect box, const Affine2D& extra) {
  Flush();
  painter_->DrawText(text, style, local_ * extra, box);
}

}  // namespace art
