/*
 * Draws registered drawables in sorted order into a window or an off-screen surface, gathering
 * their triangles into batches. Init must succeed first; DrawNow then sorts the drawables and
 * calls Draw on the visible ones, which come back through calls such as DrawSprite and DrawText.
 * Most of that ends in DrawMesh, which appends to one shared batch while the texture stays the
 * same, and Flush hands the batch to SDL. Code that changes the clip or reads pixels flushes
 * first, or waiting triangles would be drawn under the wrong state or be missing. Drawables and
 * renderer point at each other, and either one's destructor breaks the link.
 */
#include "engine/render/Renderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/object/Log.h"
#include "engine/platform/InstallPaths.h"

namespace engine {
namespace {

// The renderer Drawable::Register attaches to. A constructor may replace it and the matching
// destructor puts the previous one back, so nested current renderers must end in reverse order of
// creation.
Renderer* gCurrent = nullptr;

// Text entries unused for this many drawn frames are dropped; checked every kTrimInterval frames.
constexpr int64_t kTextMaxAgeFrames = 600;
constexpr int64_t kTrimInterval = 120;

Vec2 LerpUV(Vec2 uv0, Vec2 uv1, float tx, float ty) { return {Lerp(uv0.x, uv1.x, tx), Lerp(uv0.y, uv1.y, ty)}; }

// Corners as seen with y up: lowerLeft has the larger v, because v grows downwards in a texture.
struct SpriteUV {
  Vec2 lowerLeft, upperRight;
};
// Divides the pixel region by the texture's size, which may be a shared page larger than the
// sprite: x 64 and width 32 in a 256-pixel texture give u from 0.25 to 0.375. The size starts at 1
// so a failed query cannot divide by zero.
SpriteUV UVOf(const Sprite& s, SDL_Texture* texture) {
  int tw = 1, th = 1;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  float u0 = float(s.region.x) / float(tw), u1 = float(s.region.x + s.region.w) / float(tw);
  float vTop = float(s.region.y) / float(th), vBottom = float(s.region.y + s.region.h) / float(th);
  return {{u0, vBottom}, {u1, vTop}};
}

}  // namespace

// ---- Drawable ----

Drawable::~Drawable() { Unregister(); }

// Without a current renderer this does nothing, and the drawable stays unregistered until Register
// is called again.
void Drawable::Register() {
  if (renderer_) return;
  if (Renderer* r = Renderer::Current()) r->Add(this);
}

// Remove clears renderer_, so the destructor's call after an explicit one has no effect.
void Drawable::Unregister() {
  if (renderer_) renderer_->Remove(this);
}

// Only marks the order as stale; the next DrawNow sorts once however many drawables changed. A
// change made during a pass shows from the next pass on.
void Drawable::SetLayer(DrawLayer layer) {
  if (layer_ == layer) return;
  layer_ = layer;
  if (renderer_) renderer_->sortNeeded_ = true;
}

void Drawable::SetSortingOrder(int order) {
  if (sortingOrder_ == order) return;
  sortingOrder_ = order;
  if (renderer_) renderer_->sortNeeded_ = true;
}

// ---- Renderer ----

bool ParseWindowSize(std::string_view text, int& width, int& height) {
  // Both numbers must fill their side of the x completely, so "1280x720" and "1280X720" parse
  // while "1280x720px" and "1280x" fail. The outputs are written only on success.
  size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  int w = 0, h = 0;
  auto r1 = std::from_chars(text.data(), text.data() + x, w);
  auto r2 = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
  if (r1.ec != std::errc() || r1.ptr != text.data() + x || r2.ec != std::errc() ||
      r2.ptr != text.data() + text.size())
    return false;
  // A negative number parses, so it is turned away here along with zero and oversized values.
  if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
  width = w;
  height = h;
  return true;
}

// Makes no SDL objects; Init does that. The former current renderer is remembered so the
// destructor can restore it.
Renderer::Renderer(bool becomeCurrent) : previous_(becomeCurrent ? gCurrent : nullptr), current_(becomeCurrent) {
  // Each renderer gets a number of its own, which tells it from a later one allocated at the same
  // address.
  static uint64_t serials = 0;
  serial_ = ++serials;
  if (becomeCurrent) gCurrent = this;
  drawables_.reserve(256);
  scratch_.Reserve(4096, 8192);
  batch_.Reserve(16384, 32768);
  split_.Reserve(1024, 1024);
  clipStack_.reserve(8);
}

// The order matters: drawables lose their back pointer first, so their own destructors do not call
// into a dead renderer. Atlas and text cache go before the SDL renderer their textures belong to,
// and that renderer goes before the surface or window it draws into.
Renderer::~Renderer() {
  for (Drawable* d : drawables_) {
    if (d) d->renderer_ = nullptr;
  }
  drawables_.clear();
  atlas_.Clear();
  text_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
  // Quits only what this renderer's Init started: SDL_ttf that was already running is left alone,
  // and a headless renderer never started video.
  if (ownsTtf_) TTF_Quit();
  if (ownsSdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // A newer renderer that has become current in the meantime keeps its place.
  if (current_ && gCurrent == this) gCurrent = previous_;
}

Renderer* Renderer::Current() { return gCurrent; }

// On false, error_ holds the reason; whatever was already created stays in the members and is
// released by the destructor.
bool Renderer::Init(const RendererConfig& config) {
  config_ = config;
  if (config.headless) {
    // Headless drawing goes into this plain surface, without the video subsystem, and ReadPixels
    // later copies straight from it.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, config.width, config.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
      error_ = std::string("cannot create the headless surface: ") + SDL_GetError();
      return false;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
  } else {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error_ = std::string("cannot start video: ") + SDL_GetError() + " (use --headless without a display)";
      return false;
    }
    // Set as soon as the subsystem runs, so the destructor balances the start even when a later
    // step fails.
    ownsSdlVideo_ = true;
    // Without a display SDL falls back to drivers that draw nowhere: a window there is one nobody sees.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (config.needsDisplay && (driver == "offscreen" || driver == "dummy")) {
      error_ = "no display to open a window on (SDL's video driver is '" + driver +
               "'; is DISPLAY or WAYLAND_DISPLAY set?): use --headless to run without one";
      return false;
    }
    // With high DPI allowed the output can have more pixels than the window has units, which is
    // why RefreshScreenSize asks for both.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    int width = config.width, height = config.height;
    if (config.fullscreen) {
      flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
      // Made at the screen's size from the start, the window covers the screen even where no window manager
      // carries out the fullscreen request (a bare X server).
      SDL_DisplayMode desktop{};
      if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
        width = desktop.w;
        height = desktop.h;
      }
    }
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               flags);
    if (!window_) {
      error_ = std::string("cannot open the window: ") + SDL_GetError();
      return false;
    }
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (config.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer_ = SDL_CreateRenderer(window_, -1, rflags);
    // Without a usable accelerated renderer, SDL's software one takes over, and vsync is not asked
    // for there.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) {
    error_ = std::string("cannot create the renderer: ") + SDL_GetError();
    return false;
  }
  // Geometry without a texture takes its blending from this setting; without it translucent shapes
  // would overwrite what lies below. Clear switches it off briefly and must put it back.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info{};
  // Asks SDL what it really created, since both the headless path and the fallback give a software
  // renderer. The answer selects the blitter in DrawQuad and the triangle splitting in Submit, and
  // leaves atlas pages off.
  softwareRenderer_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (!TTF_WasInit()) {
    if (TTF_Init() != 0) {
      error_ = std::string("cannot start SDL_ttf: ") + TTF_GetError();
      return false;
    }
    ownsTtf_ = true;
  }
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
    error_ = std::string("cannot start PNG support: ") + IMG_GetError();
    return false;
  }
  // A GPU renderer draws pictures from shared pages, so notes of different lanes still go out in one batch.
  if (!softwareRenderer_) atlas_.EnablePages(renderer_, [this] { Flush(); });
  text_ = std::make_unique<TextCache>(renderer_);
  // An installed game brings its fonts (PREFIX/share/lanebeat/fonts); a build uses the system's.
  std::string regular = install::FindBesideProgram({"../share/lanebeat/fonts/DejaVuSans.ttf"});
  std::string bold = install::FindBesideProgram({"../share/lanebeat/fonts/DejaVuSans-Bold.ttf"});
  // One missing font sends both back to the system's, so regular and bold always come from the
  // same source.
  if (regular.empty() || bold.empty()) {
    regular = TextCache::kRegularFont;
    bold = TextCache::kBoldFont;
  }
  if (!text_->LoadFonts(regular.c_str(), bold.c_str())) {
    error_ = "cannot open the DejaVu fonts " + regular + " and " + bold +
             " (install fonts-dejavu-core, or reinstall the game)";
    return false;
  }
  regularFont_ = regular;
  boldFont_ = bold;
  RefreshScreenSize();
  return true;
}

// Runs in Init and at the start of every DrawNow, so a resized window is picked up by the next
// frame. A failed query or a zero size keeps the last known output size.
void Renderer::RefreshScreenSize() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) outputSize_ = {float(w), float(h)};
  const int ow = int(outputSize_.x), oh = int(outputSize_.y);
  // Screen coordinates count from this rectangle's corner, which for a fitted picture may lie
  // inside the output.
  viewport_ = config_.fitPortrait ? fit.ViewportFor(ow, oh) : SDL_Rect{0, 0, ow, oh};
  screenSize_ = {float(viewport_.w), float(viewport_.h)};
  pixelScale_ = 1;
  if (window_) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    // Output pixels per window unit: a window 1080 units wide with a 2160-pixel output gives 2. It
    // stays 1 without a window.
    if (ww > 0) pixelScale_ = outputSize_.x / float(ww);
  }
}

// Scales before subtracting, because the viewport is in output pixels: with a scale of 2 and a
// viewport at x 100, window x 80 becomes 60. Points in the bands beside the picture come out
// negative or beyond screenSize_.
Vec2 Renderer::WindowToScreen(Vec2 p) const {
  return {p.x * pixelScale_ - float(viewport_.x), p.y * pixelScale_ - float(viewport_.y)};
}

// The fractions span the whole output, not just the viewport, hence the same subtraction as in
// WindowToScreen.
Vec2 Renderer::NormalizedToScreen(Vec2 f) const {
  return {f.x * outputSize_.x - float(viewport_.x), f.y * outputSize_.y - float(viewport_.y)};
}

// The canvas has its origin at the bottom left with y up, so canvas y 0 lands on the screen's
// lower edge. The scale taken from the width serves both axes because canvasSize keeps the
// screen's aspect.
Affine2D Renderer::CanvasToScreen() const {
  Vec2 size = canvasSize();
  float scale = size.x > 0 ? screenSize_.x / size.x : 1;
  return {scale, 0, 0, -scale, 0, screenSize_.y};
}

Vec2 Renderer::canvasSize() const {
  // A fitted picture is never wider than the reference: match its width, so the canvas only grows taller.
  if (config_.fitPortrait) return {canvasReference.x, screenSize_.y * canvasReference.x / std::max(1.0f, screenSize_.x)};
  // Blends the two scales as logarithms, so halfway between 2 and 0.5 is 1 rather than 1.25. A
  // canvasMatch of 0 follows the width and 1 the height.
  float lw = std::log(screenSize_.x / canvasReference.x), lh = std::log(screenSize_.y / canvasReference.y);
  float scale = std::exp(Lerp(lw, lh, canvasMatch));
  return {screenSize_.x / scale, screenSize_.y / scale};
}

// The sequence number breaks ties in the sort: among equals, the drawable registered last is drawn
// last and so on top.
void Renderer::Add(Drawable* d) {
  d->renderer_ = this;
  d->sequence_ = nextSequence_++;
  drawables_.push_back(d);
  sortNeeded_ = true;
}

void Renderer::Remove(Drawable* d) {
  d->renderer_ = nullptr;
  auto it = std::find(drawables_.begin(), drawables_.end(), d);
  if (it == drawables_.end()) return;
  // Erasing during a pass would shift the later entries, and DrawNow's index would skip one of
  // them.
  if (inDraw_) *it = nullptr;  // compacted after the pass
  else drawables_.erase(it);
}

void Renderer::SortIfNeeded() {
  if (!sortNeeded_) return;
  // Sorts by layer, then sorting order, then registration, with null slots last. std::sort is not
  // stable, so the unique sequence number is what keeps equal drawables in a fixed order.
  std::sort(drawables_.begin(), drawables_.end(), [](const Drawable* a, const Drawable* b) {
    if (!a || !b) return a != nullptr && b == nullptr;
    if (a->layer_ != b->layer_) return a->layer_ < b->layer_;
    if (a->sortingOrder_ != b->sortingOrder_) return a->sortingOrder_ < b->sortingOrder_;
    return a->sequence_ < b->sequence_;
  });
  sortNeeded_ = false;
}

// Draws one frame without presenting it. A call from inside a drawable's Draw returns at once.
void Renderer::DrawNow() {
  if (!renderer_ || inDraw_) return;
  // Triangles queued between passes go out before the viewport and clip change.
  Flush();
  RefreshScreenSize();
  if (config_.fitPortrait) SDL_RenderSetViewport(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  clipStack_.clear();
  SDL_Color c = ToSDLColor(clearColor);
  // The alpha is fixed at 255, so the frame starts opaque whatever alpha clearColor has.
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
  // Clears the whole output: the bands beside a fitted picture show the game's own background colour.
  SDL_RenderClear(renderer_);
  if (config_.fitPortrait) SDL_RenderSetViewport(renderer_, &viewport_);
  SortIfNeeded();
  // Must come before the drawables ask for text, since Trim below judges the age of entries
  // against the same counter.
  text_->SetFrame(drawnFrames_);
  stats_ = {};
  inDraw_ = true;
  // Index loop: a drawable may register another while drawing (it draws from the next frame on).
  for (size_t i = 0; i < drawables_.size(); ++i) {
    // A slot is null when its drawable was removed earlier in this pass.
    Drawable* d = drawables_[i];
    if (d && d->IsVisible()) d->Draw(*this);
  }
  // The last batch has to go out before the statistics are stored, or its draw call would be
  // missing from lastStats_.
  Flush();
  inDraw_ = false;
  drawables_.erase(std::remove(drawables_.begin(), drawables_.end(), nullptr), drawables_.end());
  if (!clipStack_.empty()) {
    log::Warning("[Renderer] a drawable pushed a clip rectangle without popping it");
    clipStack_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
  // Keeps the finished frame's counts apart, as stats_ goes on counting whatever is drawn before
  // the next pass.
  lastStats_ = stats_;
  ++drawnFrames_;
  if (drawnFrames_ % kTrimInterval == 0) text_->Trim(drawnFrames_, kTextMaxAgeFrames);
}

// A headless renderer draws only after a request, and one request pays for one frame. A window is
// drawn and presented on every call.
void Renderer::Render() {
  if (!renderer_) return;
  if (config_.headless) {
    if (!drawRequested_) return;
    drawRequested_ = false;
    DrawNow();
    return;
  }
  DrawNow();
  SDL_RenderPresent(renderer_);
}

bool Renderer::SaveScreenshot(const std::string& path) {
  if (!renderer_) {
    log::Error("[Renderer] screenshot '" + path + "': the renderer is not initialised");
    return false;
  }
  // Draws a fresh frame even when a headless renderer has no request waiting, then reads the whole
  // output, including the bands beside a fitted picture.
  DrawNow();
  SDL_Surface* shot = ReadPixels({0, 0, int(outputSize_.x), int(outputSize_.y)});
  if (!shot) return false;
  bool ok = SavePNG(shot, path);
  SDL_FreeSurface(shot);
  return ok;
}

// Replaces pixels instead of blending, so a transparent colour really leaves transparent pixels.
// The fill covers the current viewport and respects the clip rectangle.
void Renderer::Clear(Color color) {
  if (!renderer_) return;
  Flush();
  SDL_Color c = ToSDLColor(color);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderFillRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Returns a new surface that the caller must free, or null on failure.
SDL_Surface* Renderer::ReadPixels(SDL_Rect region) {
  if (!renderer_) return nullptr;
  Flush();
  // Flush empties only this class's batch; SDL queues commands of its own, and the headless path
  // reads surface_ directly, so both queues must be empty.
  SDL_RenderFlush(renderer_);
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, region.w, region.h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  bool ok;
  if (surface_) {
    // Without blending, colour and alpha are copied exactly as they are.
    SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
    ok = SDL_BlitSurface(surface_, &region, out, nullptr) == 0;
  } else {
    // Read in output pixels: SDL reads only inside the viewport.
    if (config_.fitPortrait) SDL_RenderSetViewport(renderer_, nullptr);
    ok = SDL_RenderReadPixels(renderer_, &region, SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch) == 0;
    if (config_.fitPortrait) SDL_RenderSetViewport(renderer_, &viewport_);
  }
  if (!ok) {
    log::Error(std::string("[Renderer] cannot read the frame back: ") + SDL_GetError());
    SDL_FreeSurface(out);
    return nullptr;
  }
  return out;
}

// Turns colours already multiplied by their alpha, as blending onto a transparent surface leaves
// them, back into straight ones. Surfaces in another pixel format are left unchanged.
void Renderer::Unpremultiply(SDL_Surface* surface) {
  if (!surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888) return;
  SDL_LockSurface(surface);
  for (int y = 0; y < surface->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      Uint32 p = row[x];
      Uint32 a = p >> 24;
      if (a == 255) continue;
      // Handled apart because the division below needs an alpha above zero.
      if (a == 0) {
        row[x] = 0;
        continue;
      }
      // Adding a / 2 rounds to nearest: channel 64 at alpha 128 becomes (16320 + 64) / 128 = 128.
      // The limit of 255 keeps a channel larger than its alpha from spilling into the neighbouring
      // byte.
      auto un = [a](Uint32 v) { return std::min<Uint32>(255, (v * 255 + a / 2) / a); };
      row[x] = (a << 24) | (un((p >> 16) & 0xff) << 16) | (un((p >> 8) & 0xff) << 8) | un(p & 0xff);
    }
  }
  SDL_UnlockSurface(surface);
}

bool Renderer::SavePNG(SDL_Surface* surface, const std::string& path) {
  if (IMG_SavePNG(surface, path.c_str()) == 0) return true;
  log::Error("[Renderer] cannot write '" + path + "': " + IMG_GetError() + " (does the folder exist and is it writable?)");
  return false;
}

// One shared buffer: the next call empties it, so a mesh must be passed on before then. DrawMesh
// copies it, which makes immediate reuse possible.
Mesh& Renderer::Scratch() {
  scratch_.Clear();
  return scratch_;
}

namespace {

// Averages position, colour and texture coordinates alike, so the two halves interpolate as the
// whole triangle did. Colour halves round up: 10 and 13 give 12.
SDL_Vertex Midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
  auto mid = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((int(x) + int(y) + 1) / 2); };
  return {{(a.position.x + b.position.x) / 2, (a.position.y + b.position.y) / 2},
          {mid(a.color.r, b.color.r), mid(a.color.g, b.color.g), mid(a.color.b, b.color.b), mid(a.color.a, b.color.a)},
          {(a.tex_coord.x + b.tex_coord.x) / 2, (a.tex_coord.y + b.tex_coord.y) / 2}};
}

// The squared length saves a root, so limits compared with it must be squared too.
float Length2(const SDL_Vertex& a, const SDL_Vertex& b) {
  float dx = a.position.x - b.position.x, dy = a.position.y - b.position.y;
  return dx * dx + dy * dy;
}

// SDL's software renderer crashes on textured triangles with edges longer than about 800 pixels (SDL 2.26);
// halving the longest edge until every edge is short keeps the picture identical.
constexpr float kMaxSoftwareEdge = 384;

// Cuts the longest edge at its midpoint and repeats on both halves, keeping the winding. With two
// legs of 600 the longest edge goes from about 849 to 600, 424 and 300, so three rounds give 8
// triangles.
void Subdivide(Mesh& out, const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int depth) {
  float ab = Length2(a, b), bc = Length2(b, c), ca = Length2(c, a);
  float longest = std::max({ab, bc, ca});
  // The depth limit ends the recursion for enormous coordinates, at no more than 8192 pieces per
  // triangle.
  if (longest <= kMaxSoftwareEdge * kMaxSoftwareEdge || depth > 12) {
    int base = static_cast<int>(out.vertices.size());
    out.vertices.push_back(a);
    out.vertices.push_back(b);
    out.vertices.push_back(c);
    out.AddTriangle(base, base + 1, base + 2);
    return;
  }
  if (longest == ab) {
    SDL_Vertex m = Midpoint(a, b);
    Subdivide(out, a, m, c, depth + 1);
    Subdivide(out, m, b, c, depth + 1);
  } else if (longest == bc) {
    SDL_Vertex m = Midpoint(b, c);
    Subdivide(out, a, b, m, depth + 1);
    Subdivide(out, a, m, c, depth + 1);
  } else {
    SDL_Vertex m = Midpoint(c, a);
    Subdivide(out, a, b, m, depth + 1);
    Subdivide(out, m, b, c, depth + 1);
  }
}

}  // namespace

void Renderer::DrawMesh(const Mesh& mesh, SDL_Texture* texture) {
  if (mesh.empty() || !renderer_) return;
  // A change of texture sends the waiting batch first, which keeps the drawing order. The batch
  // holds only the pointer, so a texture must live until the next flush.
  if (texture != batchTexture_) {
    Flush();
    batchTexture_ = texture;
  }
  const int base = static_cast<int>(batch_.vertices.size());
  batch_.vertices.insert(batch_.vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
  batch_.indices.reserve(batch_.indices.size() + mesh.indices.size());
  // Indices count from the mesh's own first vertex, so they move by what is already batched: with
  // 8 vertices waiting, index 2 becomes 10.
  for (int i : mesh.indices) batch_.indices.push_back(base + i);
}

// The texture is kept, so further meshes with it simply start the next batch.
void Renderer::Flush() {
  if (batch_.empty()) return;
  Submit(batch_, batchTexture_);
  batch_.Clear();
}

void Renderer::Submit(const Mesh& mesh, SDL_Texture* texture) {
  if (texture && softwareRenderer_) {
    bool large = false;
    // Stops at the first long edge found. From then on the whole mesh goes through Subdivide,
    // where short triangles come out unchanged.
    for (size_t i = 0; i + 2 < mesh.indices.size() && !large; i += 3) {
      const SDL_Vertex &a = mesh.vertices[size_t(mesh.indices[i])], &b = mesh.vertices[size_t(mesh.indices[i + 1])],
                       &c = mesh.vertices[size_t(mesh.indices[i + 2])];
      float limit = kMaxSoftwareEdge * kMaxSoftwareEdge;
      large = Length2(a, b) > limit || Length2(b, c) > limit || Length2(c, a) > limit;
    }
    if (large) {
      split_.Clear();
      for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        Subdivide(split_, mesh.vertices[size_t(mesh.indices[i])], mesh.vertices[size_t(mesh.indices[i + 1])],
                  mesh.vertices[size_t(mesh.indices[i + 2])], 0);
      SDL_RenderGeometry(renderer_, texture, split_.vertices.data(), static_cast<int>(split_.vertices.size()),
                         split_.indices.data(), static_cast<int>(split_.indices.size()));
      ++stats_.drawCalls;
      // Counts the pieces after splitting, which is what SDL was given.
      stats_.triangles += static_cast<int>(split_.indices.size() / 3);
      return;
    }
  }
  SDL_RenderGeometry(renderer_, texture, mesh.vertices.data(), static_cast<int>(mesh.vertices.size()),
                     mesh.indices.data(), static_cast<int>(mesh.indices.size()));
  ++stats_.drawCalls;
  stats_.triangles += static_cast<int>(mesh.indices.size() / 3);
}

// Shapes carry no texture, so one drawn between sprites ends the sprites' batch.
void Renderer::FillShape(const std::vector<Vec2>& outline, const Affine2D& toScreen, const Paint& paint) {
  Mesh& m = Scratch();
  shapes::FillPolygon(m, toScreen, outline, paint);
  DrawMesh(m);
}

void Renderer::DrawQuad(SDL_Texture* texture, const Affine2D& toScreen, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1,
                        Color tint) {
  // The software renderer fills textured triangles pixel by pixel; an unrotated quad goes through its
  // stretch blitter instead, which is many times faster and looks the same.
  if (softwareRenderer_ && texture && std::fabs(toScreen.b) < 1e-6f && std::fabs(toScreen.c) < 1e-6f) {
    Vec2 s0 = toScreen.Apply(p0), s1 = toScreen.Apply(p1);
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    // Turns texture coordinates back into whole source pixels: u from 0.25 to 0.375 of a 256-pixel
    // texture is x 64, width 32.
    SDL_Rect src{int(std::lround(std::min(uv0.x, uv1.x) * tw)), int(std::lround(std::min(uv0.y, uv1.y) * th)),
                 int(std::lround(std::fabs(uv1.x - uv0.x) * tw)), int(std::lround(std::fabs(uv1.y - uv0.y) * th))};
    SDL_FRect dst{std::min(s0.x, s1.x), std::min(s0.y, s1.y), std::fabs(s1.x - s0.x), std::fabs(s1.y - s0.y)};
    if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return;
    int flip = SDL_FLIP_NONE;
    // A flip is needed only where screen and texture run in opposite directions. A usual sprite
    // goes up the screen while v falls from bottom to top, so both comparisons agree and nothing
    // is flipped.
    if ((s1.x > s0.x) != (uv1.x > uv0.x)) flip |= SDL_FLIP_HORIZONTAL;
    if ((s1.y < s0.y) != (uv1.y < uv0.y)) flip |= SDL_FLIP_VERTICAL;
    // The copy below bypasses the batch, so earlier triangles must go out first to stay
    // underneath.
    Flush();
    SDL_Color k = ToSDLColor(tint);
    SDL_SetTextureColorMod(texture, k.r, k.g, k.b);
    SDL_SetTextureAlphaMod(texture, k.a);
    SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    ++stats_.drawCalls;
    stats_.triangles += 2;
    // The tint stays with the texture, so it is reset before anyone else draws with it.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    return;
  }
  Mesh& m = Scratch();
  // The corners run round the quad from p0, and the two triangles share the diagonal from a to c.
  int a = m.AddVertex(toScreen.Apply({p0.x, p0.y}), tint, {uv0.x, uv0.y});
  int b = m.AddVertex(toScreen.Apply({p1.x, p0.y}), tint, {uv1.x, uv0.y});
  int c = m.AddVertex(toScreen.Apply({p1.x, p1.y}), tint, {uv1.x, uv1.y});
  int d = m.AddVertex(toScreen.Apply({p0.x, p1.y}), tint, {uv0.x, uv1.y});
  m.AddTriangle(a, b, c);
  m.AddTriangle(a, c, d);
  DrawMesh(m, texture);
}

// A sprite with a texture of its own bypasses the atlas. The callers draw nothing when the result
// is null.
SDL_Texture* Renderer::TextureOf(const Sprite& sprite) {
  return sprite.texture ? sprite.texture : atlas_.Texture(sprite);
}

void Renderer::DrawSprite(const Sprite& sprite, const Affine2D& toScreen, Rect rect, Color tint) {
  if (tint.a <= 0) return;
  SDL_Texture* texture = TextureOf(sprite);
  if (!texture) return;
  SpriteUV uv = UVOf(sprite, texture);
  DrawQuad(texture, toScreen, {rect.x, rect.y}, {rect.x + rect.width, rect.y + rect.height}, uv.lowerLeft,
           uv.upperRight, tint);
}

void Renderer::DrawSpriteFilled(const Sprite& sprite, const Affine2D& toScreen, Rect rect, Color tint,
                                const FillSettings& fill) {
  // Zero or less draws nothing and 1 or more is the plain sprite, so the code below sees only
  // partial amounts.
  float amount = Clamp01(fill.amount);
  if (tint.a <= 0 || amount <= 0) return;
  if (amount >= 1) {
    DrawSprite(sprite, toScreen, rect, tint);
    return;
  }
  SDL_Texture* texture = TextureOf(sprite);
  if (!texture) return;
  SpriteUV uv = UVOf(sprite, texture);
  auto uvAt = [&](float tx, float ty) { return LerpUV(uv.lowerLeft, uv.upperRight, tx, ty); };
  if (fill.method == FillMethod::Horizontal || fill.method == FillMethod::Vertical) {
    // Rectangle and texture are cut by the same fractions, so the picture is cropped, not
    // squeezed. Filling 0.3 from the right sets t0x to 0.7 and shows the last 30 percent.
    float t0x = 0, t1x = 1, t0y = 0, t1y = 1;
    if (fill.method == FillMethod::Horizontal) {
      if (fill.origin == FillOrigin::Right) t0x = 1 - amount;
      else t1x = amount;
    } else {
      if (fill.origin == FillOrigin::Top) t0y = 1 - amount;
      else t1y = amount;
    }
    DrawQuad(texture, toScreen, {rect.x + rect.width * t0x, rect.y + rect.height * t0y},
             {rect.x + rect.width * t1x, rect.y + rect.height * t1y}, uvAt(t0x, t0y), uvAt(t1x, t1y), tint);
    return;
  }
  // Radial: a fan from the centre along the rectangle's edge, from the origin's direction through the sweep.
  float start = fill.origin == FillOrigin::Bottom ? -90.0f
                : fill.origin == FillOrigin::Right ? 0.0f
                : fill.origin == FillOrigin::Top   ? 90.0f
                                                   : 180.0f;
  // Angles grow anticlockwise from the right with y up, so a clockwise fill counts down.
  float dir = fill.clockwise ? -1.0f : 1.0f;
  float sweep = amount * 360.0f;
  // Edge point of the unit square (centred, half size 0.5) in direction `deg`.
  auto edge = [](float deg) {
    float r = deg * kDeg2Rad, cx = std::cos(r), cy = std::sin(r);
    // Stretches the direction until its larger component reaches 0.5: 0 degrees gives (1, 0.5) and
    // 45 degrees gives the corner (1, 1).
    float t = 0.5f / std::max(std::fabs(cx), std::fabs(cy));
    return Vec2{0.5f + cx * t, 0.5f + cy * t};
  };
  Mesh& m = Scratch();
  auto add = [&](Vec2 t) {
    return m.AddVertex(toScreen.Apply({rect.x + rect.width * t.x, rect.y + rect.height * t.y}), tint,
                       uvAt(t.x, t.y));
  };
  int center = add({0.5f, 0.5f});
  int prev = add(edge(start));
  // Corners of the square sit at 45 + 90k degrees; step through each one the sweep passes.
  float travelled = 0;
  // A triangle reaching past a corner would cut it off, so each step ends at the next one. Half a
  // clockwise fill from the top starts at 90 degrees and takes steps of 45, 90 and 45, giving
  // three triangles.
  while (travelled < sweep) {
    float angle = start + dir * travelled;
    // Degrees past the last corner, counted anticlockwise. Adding 3600, a multiple of 90, keeps
    // fmod's input positive without changing the remainder.
    float norm = std::fmod(angle - 45.0f + 3600.0f, 90.0f);
    float toCorner = dir > 0 ? 90.0f - norm : norm;
    // Standing on a corner can give a distance of zero, which would stall the loop; the next
    // corner is a full quarter away.
    if (toCorner < 1e-3f) toCorner = 90.0f;
    float step = std::min(toCorner, sweep - travelled);
    travelled += step;
    int next = add(edge(start + dir * travelled));
    m.AddTriangle(center, prev, next);
    prev = next;
  }
  DrawMesh(m, texture);
}

void Renderer::DrawSpriteSliced(const Sprite& sprite, const Affine2D& toScreen, Rect rect, Color tint,
                                float borderScale) {
  // Splits the sprite into nine cells: corners keep their border size, edges stretch along one
  // axis and the centre along both. A sprite without borders is drawn whole.
  if (!sprite.sliceable()) {
    DrawSprite(sprite, toScreen, rect, tint);
    return;
  }
  if (tint.a <= 0) return;
  SDL_Texture* texture = TextureOf(sprite);
  if (!texture) return;
  SpriteUV uv = UVOf(sprite, texture);
  float l = sprite.borderLeft * borderScale, r = sprite.borderRight * borderScale;
  float b = sprite.borderBottom * borderScale, t = sprite.borderTop * borderScale;
  // A rectangle smaller than its borders shrinks them evenly.
  if (l + r > rect.width && l + r > 0) {
    // Borders of 30 and 10 in a width of 20 give a factor of 0.5, so they become 15 and 5 and the
    // middle column vanishes.
    float k = rect.width / (l + r);
    l *= k, r *= k;
  }
  if (b + t > rect.height && b + t > 0) {
    float k = rect.height / (b + t);
    b *= k, t *= k;
  }
  Vec2 size = sprite.nativeSize();
  const float xs[4] = {rect.x, rect.x + l, rect.x + rect.width - r, rect.x + rect.width};
  const float ys[4] = {rect.y, rect.y + b, rect.y + rect.height - t, rect.y + rect.height};
  // Texture cuts use the sprite's original borders; borderScale and shrinking change only the size
  // on screen.
  const float us[4] = {0, sprite.borderLeft / size.x, 1 - sprite.borderRight / size.x, 1};
  const float vs[4] = {0, sprite.borderBottom / size.y, 1 - sprite.borderTop / size.y, 1};
  Mesh& m = Scratch();
  int idx[4][4];
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) idx[j][i] = m.AddVertex(toScreen.Apply({xs[i], ys[j]}), tint, LerpUV(uv.lowerLeft, uv.upperRight, us[i], vs[j]));
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // Skips cells without area, such as a zero border or a middle squeezed out by shrinking.
      if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
      m.AddTriangle(idx[j][i], idx[j][i + 1], idx[j + 1][i + 1]);
      m.AddTriangle(idx[j][i], idx[j + 1][i + 1], idx[j + 1][i]);
    }
  DrawMesh(m, texture);
}

// Measures at a whole pixel size and scales back by k: size 12.4 is measured at 12 and multiplied
// by about 1.033. DrawText rounds at the screen's scale, so the drawn size can differ slightly.
Vec2 Renderer::MeasureText(std::string_view text, const TextStyle& style, float wrapWidth) {
  if (!text_) return {0, 0};
  int px = std::max(1, static_cast<int>(std::lround(style.size)));
  float k = style.size / float(px);
  if (style.wrap && wrapWidth > 0) {
    // The height depends on where lines break, so wrapped text is laid out for real, with the wrap
    // width converted to the same rounded pixels.
    const TextCache::Entry* e = text_->Get(text, px, style.bold, 0, std::max(1, int(wrapWidth / k)), style.alignH);
    return e ? Vec2{e->width * k, e->height * k} : Vec2{0, 0};
  }
  return text_->Measure(text, px, style.bold) * k;
}

// Returns the size of the filled text in the box's units, without outline or shadow, or zero when
// nothing is drawn.
Vec2 Renderer::DrawText(std::string_view text, const TextStyle& style, const Affine2D& toScreen, Rect box) {
  if (!text_ || text.empty() || style.size <= 0) return {0, 0};
  // The root of the determinant gives the scale even under rotation or a y flip: factors 2 and -2
  // give 2. A collapsed transform gives 0 and draws nothing.
  float scale = std::sqrt(std::fabs(toScreen.a * toScreen.d - toScreen.b * toScreen.c));
  if (scale <= 0) return {0, 0};
  // Text is rendered at its final pixel size instead of being stretched: size 24 at scale 1.5 is
  // rendered at 36.
  int px = std::max(1, static_cast<int>(std::lround(style.size * scale)));
  int wrapPx = style.wrap ? std::max(1, static_cast<int>(box.width * scale)) : 0;
  float outlineScale = scale;
  if (style.shrinkToFit && !style.wrap) {
    const float boxPx = box.width * scale;
    const float widePx = text_->Measure(text, px, style.bold).x;
    if (boxPx >= 1 && widePx > boxPx) {
      // Glyph widths round per size, so the proportional guess is stepped down until the line fits.
      const int full = px;
      // Text 500 pixels wide at size 40 in a 300-pixel box gives a first guess of 24. The loop
      // stops at size 1 even if the line is still too wide.
      px = std::max(1, static_cast<int>(std::floor(float(px) * boxPx / widePx)));
      while (px > 1 && text_->Measure(text, px, style.bold).x > boxPx) --px;
      // The outline thins by the same ratio as the letters.
      outlineScale = scale * float(px) / float(full);
    }
  }
  int outlinePx =
      style.outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(style.outlineWidth * outlineScale))) : 0;
  const TextCache::Entry* fillEntry = text_->Get(text, px, style.bold, 0, wrapPx, style.alignH);
  if (!fillEntry) return {0, 0};
  // If the outline cannot be made, the text is still drawn without one.
  const TextCache::Entry* outlineEntry =
      outlinePx > 0 ? text_->Get(text, px, style.bold, outlinePx, wrapPx, style.alignH) : nullptr;
  float w = fillEntry->width / scale, h = fillEntry->height / scale;
  float x = style.alignH == TextAlignH::Left    ? box.x
            : style.alignH == TextAlignH::Right ? box.x + box.width - w
                                                : box.x + (box.width - w) / 2;
  // With y up, top alignment means the largest y. Centred text taller than its box sticks out
  // equally above and below.
  float y = style.alignV == TextAlignV::Top      ? box.y + box.height - h
            : style.alignV == TextAlignV::Bottom ? box.y
                                                 : box.y + (box.height - h) / 2;
  // On an unrotated, unflipped-x transform, snap the text to whole pixels so it stays crisp.
  Affine2D m = toScreen;
  if (std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f) {
    // The shift goes into the transform, so shadow, outline and fill move together and stay
    // aligned. A left edge at 10.3 pixels moves by -0.3.
    Vec2 topLeft = m.Apply({x, y + h});
    m.tx += std::round(topLeft.x) - topLeft.x;
    m.ty += std::round(topLeft.y) - topLeft.y;
  }
  auto quad = [&](const TextCache::Entry& e, Vec2 origin, Color tint) {
    float ew = e.width / scale, eh = e.height / scale;
    // The origin is the lower left corner with y up, so it gets v 1, the bottom of the text
    // picture.
    DrawQuad(e.texture.get(), m, origin, {origin.x + ew, origin.y + eh}, {0, 1}, {1, 0}, tint);
  };
  if (style.shadowOffset.x != 0 || style.shadowOffset.y != 0) {
    Color sc = style.shadowColor;
    // Shadow and outline are multiplied by the text's alpha, so all three fade together.
    sc.a *= style.color.a;
    // The shadow takes the outlined shape when there is one. Drawing it first, then the outline,
    // then the fill puts the fill on top.
    const TextCache::Entry& se = outlineEntry ? *outlineEntry : *fillEntry;
    float o = outlineEntry ? outlinePx / scale : 0;
    quad(se, {x - o + style.shadowOffset.x, y - o + style.shadowOffset.y}, sc);
  }
  if (outlineEntry) {
    Color oc = style.outlineColor;
    oc.a *= style.color.a;
    // The outlined picture starts one outline width further out, so its origin moves back by that
    // much to line up the letters.
    float o = outlinePx / scale;
    quad(*outlineEntry, {x - o, y - o}, oc);
  }
  quad(*fillEntry, {x, y}, style.color);
  return {w, h};
}

// A nested clip can only narrow the enclosing one. Without overlap an empty rectangle is pushed
// all the same, so pushes and pops still pair up.
void Renderer::PushClipRect(SDL_Rect r) {
  if (!clipStack_.empty()) {
    SDL_Rect out{};
    if (!SDL_IntersectRect(&clipStack_.back(), &r, &out)) out = {r.x, r.y, 0, 0};
    r = out;
  }
  // What was queued earlier belongs to the old clip and must be drawn before it changes.
  Flush();
  clipStack_.push_back(r);
  SDL_RenderSetClipRect(renderer_, &r);
}

// Returns to the enclosing clip, or to none after the last pop. A pop on an empty stack is
// ignored.
void Renderer::PopClipRect() {
  if (clipStack_.empty()) return;
  Flush();
  clipStack_.pop_back();
  SDL_RenderSetClipRect(renderer_, clipStack_.empty() ? nullptr : &clipStack_.back());
}

// Copies the surface, which stays with the caller. Returns null without a renderer or surface or
// when SDL fails, and the texture works only with this renderer.
TexturePtr Renderer::CreateTexture(SDL_Surface* surface) const {
  if (!renderer_ || !surface) return nullptr;
  TexturePtr t(SDL_CreateTextureFromSurface(renderer_, surface));
  if (t) {
    SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
  }
  return t;
}

}  // namespace engine
