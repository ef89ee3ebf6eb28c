/*
 * Renders small canvas scenes without a window, saves each as a PNG, loads it back and checks
 * single pixels. Scenes are red or blue shapes on black, so one pixel tells whether something was
 * drawn, clipped, faded or covered. Positions in the scene are canvas units with y up, while
 * pixels are half as many with y down. The last test uses its own engine to check a canvas that
 * exists before the renderer.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/EngineTestFixture.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectMask.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Renderer.h"

using engine::Color;
using engine::Object;

namespace {

// A 540 × 960 headless screen: canvas units are two per pixel.
class CanvasDraw : public EngineTest {
 protected:
  engine::Renderer renderer;
  Object* root = nullptr;
  std::filesystem::path shot;

  CanvasDraw() {
    engine::RendererConfig config;
    config.headless = true;
    // The renderer starts before the canvas is made. A canvas made without one joins it only on a
    // later frame, and the drawing tests capture without running a frame.
    EXPECT_TRUE(renderer.Init(config)) << renderer.error();
    renderer.clearColor = Color::Black();
    root = Object::Create("LayerScreen");
    root->AddComponent<engine::Canvas>();
    // The process id keeps test processes running side by side from overwriting each other's
    // screenshot.
    shot = std::filesystem::temp_directory_path() /
           ("lanebeat_canvas_draw_" + std::to_string(::getpid()) + ".png");
  }
  ~CanvasDraw() override { std::filesystem::remove(shot); }

  engine::Image* AddImage(Object* parent, const char* name, engine::Vec2 centre, engine::Vec2 size, Color c) {
    Object* o = parent->AddChild(name);
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->sizeDelta = size;
    o->transform.localPosition = {centre.x, centre.y, 0};
    auto* img = o->AddComponent<engine::Image>();
    img->color = c;
    return img;
  }

  // Pixels of the frame as drawn now.
  struct Frame {
    // The frame owns its surface and frees it through SDL, so a temporary such as
    // Capture().At(...) cleans up after itself.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface{nullptr, SDL_FreeSurface};
    [[nodiscard]] Color At(int x, int y) const {
      // Rows are pitch bytes apart, which can be more than width × 4. The fixed 4 bytes per pixel
      // hold because Capture converts to ARGB8888. x and y are not range checked.
      auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
      Uint32 v = *reinterpret_cast<const Uint32*>(p);
      Uint8 r, g, b, a;
      SDL_GetRGBA(v, surface->format, &r, &g, &b, &a);
      return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
  };
  Frame Capture() {
    EXPECT_TRUE(renderer.SaveScreenshot(shot.string()));
    Frame f;
    SDL_Surface* loaded = IMG_Load(shot.string().c_str());
    EXPECT_NE(loaded, nullptr) << IMG_GetError();
    // The conversion makes a new surface, so the loaded one is freed separately.
    f.surface.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0));
    SDL_FreeSurface(loaded);
    return f;
  }
  // The limits leave a gap on purpose: half-faded red is neither red nor black, so fades are
  // compared by value instead.
  static bool IsRed(Color c) { return c.r > 0.9f && c.g < 0.1f && c.b < 0.1f; }
  static bool IsBlack(Color c) { return c.r < 0.1f && c.g < 0.1f && c.b < 0.1f; }
};

TEST_F(CanvasDraw, ImageFillsItsRectangleAndHalfFillCutsIt) {
  // 400 × 400 canvas units at the centre: screen pixels 170..370 × 380..580.
  engine::Image* img = AddImage(root, "imgProgress", {0, 0}, {400, 400}, Color(1, 0, 0));
  Frame full = Capture();
  EXPECT_TRUE(IsRed(full.At(180, 480)));
  EXPECT_TRUE(IsRed(full.At(360, 480)));
  EXPECT_TRUE(IsBlack(full.At(160, 480)));
  img->type = engine::Image::Type::Filled;
  img->fillMethod = engine::FillMethod::Horizontal;
  img->fillOrigin = engine::FillOrigin::Left;
  // Half of the width from the left covers pixels 170 to 270, so 180 stays red and 360 turns
  // black.
  img->SetFillAmount(0.5f);
  Frame half = Capture();
  EXPECT_TRUE(IsRed(half.At(180, 480)));
  EXPECT_TRUE(IsBlack(half.At(360, 480)));
  img->SetFillAmount(0);
  EXPECT_TRUE(IsBlack(Capture().At(180, 480)));
}

TEST_F(CanvasDraw, GroupAlphaFadesChildrenAndMaskClipsThem) {
  // The panel's own colour is fully transparent, so any red comes from the row inside it.
  engine::Image* panel = AddImage(root, "panel", {0, 0}, {400, 400}, Color(0, 0, 0, 0));
  panel->object().AddComponent<engine::RectMask>();
  // The panel spans canvas y 760 to 1160 and the row 960 to 1360, so only 960 to 1160 may show,
  // which is pixel rows 380 to 480.
  AddImage(&panel->object(), "row", {0, 200}, {400, 400}, Color(1, 0, 0));  // upper half outside the panel
  Frame clipped = Capture();
  EXPECT_TRUE(IsRed(clipped.At(270, 400)));   // inside the panel (canvas y 1120)
  EXPECT_TRUE(IsBlack(clipped.At(270, 360)));  // above it (canvas y 1200)
  panel->object().AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
  Color faded = Capture().At(270, 400);
  // Alpha 0.5 over the black background halves the red.
  EXPECT_NEAR(faded.r, 0.5f, 0.03f);
  panel->object().GetComponent<engine::CanvasGroup>()->alpha = 0;
  EXPECT_TRUE(IsBlack(Capture().At(270, 400)));
}

TEST_F(CanvasDraw, PopupLayerDrawsOverTheScreenLayerAndDisabledCanvasNotAtAll) {
  Object* popupLayer = root->AddChild("LayerPopup");
  auto* popupCanvas = popupLayer->AddComponent<engine::Canvas>();
  // The popup canvas sits inside the screen canvas, yet its layer decides the order, not its place
  // in the hierarchy.
  popupCanvas->SetLayer(engine::DrawLayer::Popup);
  AddImage(popupLayer, "popup", {0, 0}, {400, 400}, Color(1, 0, 0));
  AddImage(root, "screen", {0, 0}, {400, 400}, Color(0, 0, 1));  // later in the hierarchy, lower layer
  EXPECT_TRUE(IsRed(Capture().At(270, 480)));
  // With the popup canvas off its image goes too, and the blue one at the same place shows.
  popupCanvas->SetEnabled(false);
  Color c = Capture().At(270, 480);
  EXPECT_GT(c.b, 0.9f);
}

}  // namespace

namespace {

TEST(CanvasLateRenderer, CanvasMadeBeforeTheRendererJoinsItOnTheNextFrame) {
  engine::Engine engine;
  engine.SetActiveScene(&engine.CreateScene("Early", 0));
  Object* layer = Object::Create("LayerScreen");
  auto* canvas = layer->AddComponent<engine::Canvas>();
  // A frame without a renderer must pass and leave the canvas unregistered, so that the next frame
  // can pick the renderer up.
  engine.RunFrame(1.0f / 60);
  EXPECT_FALSE(canvas->registered());
  engine::Renderer renderer;
  engine::RendererConfig config;
  config.headless = true;
  ASSERT_TRUE(renderer.Init(config)) << renderer.error();
  engine.RunFrame(1.0f / 60);
  EXPECT_TRUE(canvas->registered());
}

}  // namespace
