#pragma once
// Renderer: the window (or, headless, a software surface), the ordered draw pass and every drawing call.
//
// Contract for the code that draws (canvas, animation, gameplay):
// - Implement `Drawable` and call Register() when you become visible (OnEnable) and Unregister() when you stop
//   (OnDisable/destructor; the Drawable destructor unregisters too). Each drawn frame the renderer calls
//   Draw() of every registered drawable whose `IsVisible()` holds, ordered by (layer, sortingOrder,
//   registration order). Change order only through SetLayer/SetSortingOrder (keeps the pass sorted).
// - Layers follow the game's draw order: Screen (play screen, background, characters), GameplayCanvas
//   (lane buttons, indicators), World (notes, effects, rating picture), Popup, Notification, Loading.
//   A Canvas registers once and draws its own children in hierarchy order.
// - Inside Draw(), draw with the calls below. Every call takes `toScreen`, the map from your local space to
//   screen pixels (origin top-left, y down): WorldToScreen() for world space, CanvasToScreen() for canvas
//   space (1080 × 1920 reference, y up), times your object's matrix. Sprite rectangles are in local space
//   with y up: the texture's top row lands on rect.y + rect.height.
// - Drawing allocates nothing in steady state: the scratch mesh and the text cache keep their memory.
// - Screen pixels are the pixels of the game's picture: the render output's pixels (on high-density displays
//   more than window points), or with `fitPortrait` the fitted rectangle inside it (ScreenFit), origin at its
//   top-left corner. Window points become screen pixels through WindowToScreen().
//
// Frame loop: the renderer is an EngineSystem; its Render step draws and presents. Headless, it draws only
// when asked: RequestDraw() (the next Render step draws) or DrawNow()/SaveScreenshot() (at once), so a
// scripted run of a whole song takes seconds. The renderer polls no events; the input system owns the queue.

#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Engine.h"
#include "engine/object/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/ScreenFit.h"
#include "engine/render/Shapes.h"
#include "engine/render/Sprite.h"
#include "engine/render/Text.h"

namespace engine {

class Renderer;

// Draw layers, bottom to top. Gaps leave room for layers in between.
enum class DrawLayer : int {
  Screen = 0,
  GameplayCanvas = 100,
  World = 200,
  Popup = 300,
  Notification = 400,
  Loading = 500,
};

class Drawable {
 public:
  Drawable() = default;
  virtual ~Drawable();
  Drawable(const Drawable&) = delete;
  Drawable& operator=(const Drawable&) = delete;

  virtual void Draw(Renderer& renderer) = 0;
  // Checked before Draw each frame (e.g. the object's activeInHierarchy).
  [[nodiscard]] virtual bool IsVisible() const { return true; }

  // Joins the current renderer's pass (no-op without a renderer, or when already registered).
  void Register();
  void Unregister();
  [[nodiscard]] bool registered() const { return renderer_ != nullptr; }

  [[nodiscard]] DrawLayer layer() const { return layer_; }
  [[nodiscard]] int sortingOrder() const { return sortingOrder_; }
  void SetLayer(DrawLayer layer);
  void SetSortingOrder(int order);

 private:
  friend class Renderer;
  Renderer* renderer_ = nullptr;
  DrawLayer layer_ = DrawLayer::World;
  int sortingOrder_ = 0;
  uint64_t sequence_ = 0;
};

// What one drawn frame sent to SDL: render calls (geometry and copies) and triangles in them.
struct DrawStats {
  int drawCalls = 0;
  int triangles = 0;
};

struct RendererConfig {
  bool headless = false;
  int width = 540;   // window size (points), or the headless surface in pixels
  int height = 960;
  bool fullscreen = false;
  bool vsync = true;
  std::string title = "Lanebeat";
  // Draw the portrait game whole in a rectangle of the output (ScreenFit), the rest in the clear colour, and
  // scale the canvas to the rectangle's width; off, the picture fills the output.
  bool fitPortrait = false;
  // Refuse to open a window on SDL's drivers that draw nowhere (dummy, offscreen): where no display is
  // reachable SDL falls back to them, and a window there is one nobody sees. Tests leave it off.
  bool needsDisplay = false;
};

// "540x960" → 540, 960. False for anything else (sizes 1..16384).
[[nodiscard]] bool ParseWindowSize(std::string_view text, int& width, int& height);

class Renderer : public EngineSystem {
 public:
  // Becomes the current renderer unless told not to (an offscreen painter beside the game's). Call Init
  // before drawing.
  explicit Renderer(bool becomeCurrent = true);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  [[nodiscard]] static Renderer* Current();

  // Opens the window or the headless surface, the fonts and image loading. False with `error()` set.
  bool Init(const RendererConfig& config);
  [[nodiscard]] const std::string& error() const { return error_; }
  [[nodiscard]] bool headless() const { return config_.headless; }
  [[nodiscard]] SDL_Renderer* sdl() const { return renderer_; }
  [[nodiscard]] SDL_Window* window() const { return window_; }
  // Unique to this renderer among every renderer the program makes (caches of its textures key on it).
  [[nodiscard]] uint64_t serial() const { return serial_; }
  // True when textures are sampled with filtering (a GPU renderer); SDL's software renderer samples the nearest
  // texel, so pictures scaled or turned there look coarser than shapes drawn as triangles.
  [[nodiscard]] bool filtersTextures() const { return renderer_ != nullptr && !softwareRenderer_; }
  // Headless: the surface drawn into (call SDL_RenderFlush before reading it). nullptr with a window.
  [[nodiscard]] SDL_Surface* surface() const { return surface_; }

  // Size of the game's picture in pixels, read once per drawn frame (follows window resizes).
  [[nodiscard]] Vec2 screenSize() const { return screenSize_; }
  // The whole render output in pixels, and where the picture sits in it.
  [[nodiscard]] Vec2 outputSize() const { return outputSize_; }
  [[nodiscard]] SDL_Rect viewport() const { return viewport_; }
  // Output pixels per window point (1 unless the display is high-density).
  [[nodiscard]] float pixelScale() const { return pixelScale_; }
  // A position in window points (mouse) → screen pixels; points outside the picture land outside it.
  [[nodiscard]] Vec2 WindowToScreen(Vec2 windowPoint) const;
  // A position as fractions of the window (touch, 0..1) → screen pixels.
  [[nodiscard]] Vec2 NormalizedToScreen(Vec2 fraction) const;
  // Reads the output's size again (after a resize; drawing does it too).
  void Refresh() { RefreshScreenSize(); }
  ScreenFit fit;

  // ---- spaces ----
  Camera& camera() { return camera_; }
  [[nodiscard]] Affine2D WorldToScreen() const { return camera_.WorldToScreen(screenSize_); }
  // Canvas space: the reference resolution scaled to the screen, matching width and height halfway (in log
  // space) when the aspect differs; origin lower-left, y up. `canvasSize()` is the resulting canvas extent.
  [[nodiscard]] Affine2D CanvasToScreen() const;
  [[nodiscard]] Vec2 canvasSize() const;
  Vec2 canvasReference{1080, 1920};
  float canvasMatch = 0.5f;  // 0 = match width, 1 = match height

  // ---- the draw pass ----
  void RequestDraw() { drawRequested_ = true; }
  // Clears and draws every visible drawable into the back buffer (or surface) now; does not present.
  void DrawNow();
  // Draws now and writes the frame to a PNG. False with a log line naming the path and the reason.
  bool SaveScreenshot(const std::string& path);
  // Clears the target to `color` (alpha kept: a clear colour of alpha 0 gives a transparent picture).
  void Clear(Color color);
  // A copy of the pixels drawn so far in `region` (output pixels: with a fitted picture, the bands included)
  // as ARGB8888; the caller frees it.
  // nullptr with a log line when the frame cannot be read.
  [[nodiscard]] SDL_Surface* ReadPixels(SDL_Rect region);
  // Pictures drawn onto a clear target hold colour multiplied by coverage; this makes it straight again.
  static void Unpremultiply(SDL_Surface* surface);
  static bool SavePNG(SDL_Surface* surface, const std::string& path);
  // Frames actually drawn since Init.
  [[nodiscard]] int64_t drawnFrames() const { return drawnFrames_; }
  // The last frame DrawNow finished (the frame being drawn, while inside it).
  [[nodiscard]] const DrawStats& lastFrameStats() const { return lastStats_; }
  Color clearColor = Color::Hex(0x14102a);

  // EngineSystem: draws (when needed) and presents.
  void Render() override;

  // ---- drawing (call from Drawable::Draw, or between DrawNow calls) ----
  // Triangles in screen pixels, with or without a texture. They join the pending batch while the texture stays
  // the same (every picture and shape blends alike), so a run of shapes, or of one picture, is one render call.
  void DrawMesh(const Mesh& mesh, SDL_Texture* texture = nullptr);
  // Sends the pending batch to SDL. The renderer does so itself before anything else reaches SDL (clip
  // rectangles, clears, reading pixels, the end of a frame); call it before talking to sdl() directly.
  void Flush();
  // A cleared mesh to build into and pass to DrawMesh; valid until the next Scratch().
  Mesh& Scratch();
  // The sprite stretched over `rect` (local space, y up), tinted.
  void DrawSprite(const Sprite& sprite, const Affine2D& toScreen, Rect rect, Color tint = Color::White());
  // Part of the sprite, cut by `fill` (amount 0 draws nothing).
  void DrawSpriteFilled(const Sprite& sprite, const Affine2D& toScreen, Rect rect, Color tint,
                        const FillSettings& fill);
  // Nine-slice: corners keep their size (× borderScale), edges and centre stretch. Sprites without borders
  // draw as DrawSprite.
  void DrawSpriteSliced(const Sprite& sprite, const Affine2D& toScreen, Rect rect, Color tint,
                        float borderScale = 1.0f);
  // Text laid out in `box` (local space, y up) by the style's alignment; returns the text's size in local units.
  Vec2 DrawText(std::string_view text, const TextStyle& style, const Affine2D& toScreen, Rect box);
  // Size the text would take (local units) at the style's size; with wrap, for a box `wrapWidth` wide.
  [[nodiscard]] Vec2 MeasureText(std::string_view text, const TextStyle& style, float wrapWidth = 0);
  // Shapes straight to the screen (shapes.h builds the mesh; this draws it).
  void FillShape(const std::vector<Vec2>& outline, const Affine2D& toScreen, const Paint& paint);
  // Scissor in screen pixels; nested calls intersect. Pair every Push with a Pop.
  void PushClipRect(SDL_Rect screenRect);
  void PopClipRect();

  [[nodiscard]] SpriteAtlas& atlas() { return atlas_; }
  [[nodiscard]] TextCache& text() { return *text_; }
  // The regular and bold font files the text is drawn with (what painted text depends on).
  [[nodiscard]] const std::string& regularFontFile() const { return regularFont_; }
  [[nodiscard]] const std::string& boldFontFile() const { return boldFont_; }

  // A texture from an RGBA surface (the surface stays the caller's). Linear filtering.
  [[nodiscard]] TexturePtr CreateTexture(SDL_Surface* surface) const;

 private:
  friend class Drawable;
  void Add(Drawable* drawable);
  void Remove(Drawable* drawable);
  void RefreshScreenSize();
  void SortIfNeeded();
  SDL_Texture* TextureOf(const Sprite& sprite);
  void Submit(const Mesh& mesh, SDL_Texture* texture);
  void DrawQuad(SDL_Texture* texture, const Affine2D& toScreen, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1,
                Color tint);

  RendererConfig config_;
  std::string error_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // headless target
  Vec2 screenSize_{540, 960};
  Vec2 outputSize_{540, 960};
  SDL_Rect viewport_{0, 0, 540, 960};
  float pixelScale_ = 1;
  Camera camera_;
  SpriteAtlas atlas_;
  std::unique_ptr<TextCache> text_;
  std::string regularFont_, boldFont_;
  std::vector<Drawable*> drawables_;
  bool sortNeeded_ = false;
  bool drawRequested_ = false;
  bool inDraw_ = false;
  uint64_t nextSequence_ = 1;
  int64_t drawnFrames_ = 0;
  DrawStats stats_, lastStats_;
  Mesh scratch_;
  Mesh batch_;  // triangles not sent to SDL yet, all on batchTexture_
  SDL_Texture* batchTexture_ = nullptr;
  Mesh split_;  // large textured triangles cut for the software renderer
  bool softwareRenderer_ = false;
  std::vector<Vec2> outlineScratch_;
  std::vector<SDL_Rect> clipStack_;
  bool ownsSdlVideo_ = false, ownsTtf_ = false, ownsImage_ = false;
  Renderer* previous_ = nullptr;
  bool current_ = true;
  uint64_t serial_ = 0;
};

}  // namespace engine
