/*
 * Paints pictures on the page of a private offscreen renderer and turns each into a texture of the
 * target renderer. Begin sets the picture's size and transform and clears its corner of the page;
 * the shape calls build a mesh and draw it at once; Finish or End reads the pixels back and
 * uploads them. Page, mesh, scratch outline and transform are shared, so one picture must be
 * finished before the next Begin. Cached skips the painting and rebuilds a texture from bytes that
 * an earlier Finish stored.
 */
#include "scenes/art/ArtPainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/object/Log.h"
#include "engine/platform/DiskCache.h"

namespace art {

using namespace engine;

// A failed start is logged and leaves ok() false; callers have to test that before painting. The
// page is made once at the largest size, so a picture whose scaled size exceeds it does not fit.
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

// The transform flips y, since local space counts up and pixels count down. For 1080 by 1920 at
// scale 0.5 the page area is 540 by 960: local y 0 lands on pixel row 960, the bottom edge, and
// local y 1920 on row 0.
void ArtPainter::Begin(int width, int height, float scale) {
  width_ = width;
  height_ = height;
  // At least one pixel each way, so a tiny scale cannot give an empty surface.
  pixelWidth_ = std::max(1, int(std::lround(width * scale)));
  pixelHeight_ = std::max(1, int(std::lround(height * scale)));
  local_ = {scale, 0, 0, -scale, 0, float(pixelHeight_)};
  // Only the picture's corner of the page is cleared and read back: the page is as big as the largest picture.
  painter_->Flush();
  SDL_Renderer* r = painter_->sdl();
  SDL_Rect region{0, 0, pixelWidth_, pixelHeight_};
  // Blending is off for the clear: a fully transparent fill that blends would leave the previous
  // picture's pixels standing.
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
  SDL_RenderFillRect(r, &region);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

SDL_Surface* ArtPainter::Capture() {
  Flush();
  // Only the area set by Begin is read, not the whole page.
  SDL_Surface* out = painter_->ReadPixels({0, 0, pixelWidth_, pixelHeight_});
  // Blending onto a clear surface leaves colour multiplied by coverage; textures want it straight.
  Renderer::Unpremultiply(out);
  return out;
}

TexturePtr ArtPainter::Finish() {
  SDL_Surface* surface = Capture();
  if (!surface) return nullptr;
  TexturePtr texture = target_.CreateTexture(surface);
  // The surface is freed whether or not the texture could be made; only the texture goes to the
  // caller.
  SDL_FreeSurface(surface);
  if (!texture) log::Error(std::string("[Art] cannot make a texture: ") + SDL_GetError());
  return texture;
}

namespace {
// A kept picture: its SDL pixel format, width and height, then the rows without padding.
constexpr size_t kPictureHeader = 3 * sizeof(uint32_t);
}  // namespace

// Storing is an extra: with no cache folder, or a surface that cannot be locked, the texture is
// still made. A stored 160 by 160 picture with 4 bytes a pixel takes 12 header bytes plus 102400,
// so 102412 in all.
TexturePtr ArtPainter::Finish(std::string_view cacheName, uint64_t key) {
  SDL_Surface* surface = Capture();
  if (!surface) return nullptr;
  if (!cache::Folder().empty() && SDL_LockSurface(surface) == 0) {
    const uint32_t head[3] = {surface->format->format, uint32_t(surface->w), uint32_t(surface->h)};
    const size_t row = size_t(surface->w) * surface->format->BytesPerPixel;
    std::string bytes;
    bytes.reserve(kPictureHeader + row * size_t(surface->h));
    bytes.append(reinterpret_cast<const char*>(head), sizeof head);
    // Copied row by row because the surface's pitch may be larger than the pixels of a row; Cached
    // expects rows without gaps.
    for (int y = 0; y < surface->h; ++y) bytes.append(static_cast<const char*>(surface->pixels) + size_t(y) * size_t(surface->pitch), row);
    SDL_UnlockSurface(surface);
    cache::Write(cacheName, key, bytes);
  }
  TexturePtr texture = target_.CreateTexture(surface);
  SDL_FreeSurface(surface);
  if (!texture) log::Error(std::string("[Art] cannot make a texture: ") + SDL_GetError());
  return texture;
}

// Leaves the painter's page alone, so it needs no Begin. Each mismatch returns nullptr, which
// tells the caller to paint the picture.
TexturePtr ArtPainter::Cached(std::string_view cacheName, uint64_t key, int pixelWidth, int pixelHeight) {
  std::string bytes;
  if (!cache::Read(cacheName, key, bytes) || bytes.size() < kPictureHeader) return nullptr;
  uint32_t head[3];
  // Copied out rather than read through a cast pointer, as string data need not be aligned for
  // uint32_t.
  std::memcpy(head, bytes.data(), sizeof head);
  const int bytesPerPixel = SDL_BYTESPERPIXEL(head[0]);
  // The key covers the size, so this only fails for an entry written by something else under our name.
  if (head[1] != uint32_t(pixelWidth) || head[2] != uint32_t(pixelHeight) || bytesPerPixel != 4 ||
      bytes.size() != kPictureHeader + size_t(pixelWidth) * size_t(pixelHeight) * 4) {
    return nullptr;
  }
  // This surface borrows the pixels inside bytes instead of copying them, so the texture has to be
  // made and the surface freed before bytes goes out of scope.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(bytes.data() + kPictureHeader, pixelWidth, pixelHeight, 32,
                                                            pixelWidth * 4, head[0]);
  if (!surface) return nullptr;
  TexturePtr texture = target_.CreateTexture(surface);
  SDL_FreeSurface(surface);
  return texture;
}

// Returns nullptr when the pixels could not be read or uploaded; the atlas is then left unchanged.
const Sprite* ArtPainter::End(const std::string& name, const PictureOptions& options) {
  TexturePtr texture = Finish();
  if (!texture) return nullptr;
  Sprite s;
  s.name = name;
  options.ApplyTo(s);
  return target_.atlas().Add(std::move(s), std::move(texture));
}

// Clearing after the draw keeps the same triangles from being painted again by the next shape.
void ArtPainter::Flush() {
  painter_->DrawMesh(mesh_);
  mesh_.Clear();
}

// Hands out the same vector each time and empties it, so use one outline before asking for the
// next: an earlier reference now sees the new points.
std::vector<Vec2>& ArtPainter::Outline() {
  outline_.clear();
  return outline_;
}

// Like the shapes below it flushes at once, so call order is paint order. Triangles still waiting
// in mesh() go out first in the same draw.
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

// Text bypasses the mesh, so pending shapes are drawn first to stay beneath it. extra is applied
// before the picture's own transform, so it works in local units.
void ArtPainter::Text(const std::string& text, const TextStyle& style, Rect box, const Affine2D& extra) {
  Flush();
  painter_->DrawText(text, style, local_ * extra, box);
}

}  // namespace art
