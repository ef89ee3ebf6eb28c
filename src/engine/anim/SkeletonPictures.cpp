#include "engine/anim/SkeletonPictures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/object/Log.h"

namespace engine::anim {
namespace {

constexpr float kOversample = 2;   // page pixels per screen pixel
constexpr int kMargin = 2;         // clear pixels around each picture, so filtering never reads a neighbour
constexpr int kMaxPage = 4096;

struct Key {
  uint64_t renderer;
  const SkeletonData* data;
  int step;
  bool operator<(const Key& o) const { return std::tie(renderer, data, step) < std::tie(o.renderer, o.data, o.step); }
};
struct Entry {
  std::weak_ptr<const SkeletonData> data;  // a freed figure's address may come back as another figure
  std::unique_ptr<SkeletonPictures> pictures;  // nullptr: tried and failed, draw as shapes
};
std::map<Key, Entry>& Cache() {
  static std::map<Key, Entry> cache;
  return cache;
}

// Bounds of a slot's shape in bone space, stroke and edge band included.
Rect ShapeBounds(const AttachmentData& att, float pad) {
  float x0 = att.polygon.points.front().x, x1 = x0, y0 = att.polygon.points.front().y, y1 = y0;
  for (Vec2 p : att.polygon.points) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  // A miter reaches at most twice the half width out (the offsets are clamped there).
  float grow = att.lineWidth + pad;
  return {x0 - grow, y0 - grow, x1 - x0 + 2 * grow, y1 - y0 + 2 * grow};
}

}  // namespace

std::unique_ptr<SkeletonPictures> SkeletonPictures::Paint(Renderer& renderer, const SkeletonData& data, float pageScale,
                                                          float feather) {
  auto out = std::make_unique<SkeletonPictures>();
  out->pageScale = pageScale;
  out->slots.resize(data.slots.size());
  struct Placed {
    int slot;
    int x, y, w, h;
    Rect bounds;
  };
  std::vector<Placed> placed;
  // Shelves, tallest pictures first; the page is as wide as the square root of the area (a power of two).
  long area = 0;
  for (size_t i = 0; i < data.slots.size(); ++i) {
    const AttachmentData& att = data.slots[i].attachment;
    if (att.kind != AttachmentData::Kind::Shape || att.polygon.points.size() < 3) continue;
    Rect b = ShapeBounds(att, (feather + 1) / pageScale);
    int w = int(std::ceil(b.width * pageScale)) + 2 * kMargin, h = int(std::ceil(b.height * pageScale)) + 2 * kMargin;
    if (w > kMaxPage || h > kMaxPage) return nullptr;
    placed.push_back({int(i), 0, 0, w, h, b});
    area += long(w) * h;
  }
  if (placed.empty()) return nullptr;
  int width = 256;
  while (width < kMaxPage && long(width) * width < area * 3 / 2) width *= 2;
  for (const Placed& p : placed) width = std::max(width, p.w);
  std::vector<size_t> order(placed.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return placed[a].h > placed[b].h; });
  int x = 0, y = 0, shelf = 0;
  for (size_t k : order) {
    Placed& p = placed[k];
    if (x + p.w > width) {
      x = 0;
      y += shelf;
      shelf = 0;
    }
    p.x = x, p.y = y;
    x += p.w;
    shelf = std::max(shelf, p.h);
  }
  const int height = y + shelf;
  if (height > kMaxPage) return nullptr;

  // Painted by the renderer itself into a page of its own, so the shapes' edges come out of the same
  // rasteriser as on screen. The page holds colour multiplied by coverage (blending onto a clear target), and is
  // drawn as such.
  SDL_Renderer* sdl = renderer.sdl();
  renderer.Flush();
  TexturePtr texture(SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height));
  if (!texture) return nullptr;
  static const SDL_BlendMode premultiplied =
      SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                 SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
  if (SDL_SetTextureBlendMode(texture.get(), premultiplied) != 0) return nullptr;
  SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  SDL_Texture* previous = SDL_GetRenderTarget(sdl);
  // SDL keeps the window's viewport, clip and scale aside while a texture is the target, and puts them back.
  if (SDL_SetRenderTarget(sdl, texture.get()) != 0) return nullptr;
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
  SDL_RenderClear(sdl);
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
  Mesh mesh;
  for (const Placed& p : placed) {
    const AttachmentData& att = data.slots[size_t(p.slot)].attachment;
    const float left = p.bounds.x - kMargin / pageScale, top = p.bounds.y + p.bounds.height + kMargin / pageScale;
    const Affine2D toPage{pageScale, 0, 0, -pageScale, float(p.x) - left * pageScale, float(p.y) + top * pageScale};
    mesh.Clear();
    if (att.lineWidth > 0) shapes::StrokePolygon(mesh, toPage, att.polygon, att.lineWidth, engine::Paint(att.line), feather);
    engine::Paint fill = att.gradient ? engine::Paint::Linear({0, att.gradientTop}, att.fill, {0, att.gradientBottom}, att.fillBottom)
                                      : engine::Paint(att.fill);
    shapes::FillPolygon(mesh, toPage, att.polygon, fill, feather);
    if (!mesh.empty())
      SDL_RenderGeometry(sdl, nullptr, mesh.vertices.data(), int(mesh.vertices.size()), mesh.indices.data(),
                         int(mesh.indices.size()));
    SlotPicture& s = out->slots[size_t(p.slot)];
    s.valid = true;
    s.local = {left, top - float(p.h) / pageScale, float(p.w) / pageScale, float(p.h) / pageScale};
    s.uvLowerLeft = {float(p.x) / float(width), float(p.y + p.h) / float(height)};
    s.uvUpperRight = {float(p.x + p.w) / float(width), float(p.y) / float(height)};
  }
  SDL_SetRenderTarget(sdl, previous);
  Sprite sprite;
  static int pages = 0;
  sprite.name = "skeleton_page_" + data.name + "_" + std::to_string(++pages);
  const Sprite* added = renderer.atlas().Add(std::move(sprite), std::move(texture));
  out->texture = added ? added->texture : nullptr;
  if (!out->texture) return nullptr;
  return out;
}

const SkeletonPictures* SkeletonPictures::For(Renderer& renderer, const std::shared_ptr<const SkeletonData>& data,
                                              float pixelsPerUnit) {
  if (!data || !renderer.filtersTextures() || !(pixelsPerUnit > 0.5f)) return nullptr;
  const int step = int(std::lround(std::log2(pixelsPerUnit) * 4));
  Entry& e = Cache()[Key{renderer.serial(), data.get(), step}];
  if (e.data.lock() == data) return e.pictures.get();
  e.data = data;
  const float drawn = std::exp2(float(step) / 4);
  e.pictures = Paint(renderer, *data, drawn * kOversample, kOversample);
  if (!e.pictures) log::Warning("[Skeleton] '" + data->name + "' cannot be painted into a page; its shapes draw as triangles");
  return e.pictures.get();
}

}  // namespace engine::anim
