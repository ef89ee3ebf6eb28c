// The portrait game in windows of any shape: where the picture sits, how canvas points map to window pixels
// and back, and that a click or a touch at a window position reaches the button drawn there.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/EngineTestFixture.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasSpace.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenFit.h"

namespace {

struct Shape {
  int width, height;
  SDL_Rect viewport;  // where the picture lands, output pixels
  const char* what;
};

// 9:16 fills; wider gets bands left and right; taller phones use the whole height (canvas grows taller)
// down to 2:5; beyond that, bands above and below.
const Shape kShapes[] = {
    {540, 960, {0, 0, 540, 960}, "9:16 phone"},
    {270, 480, {0, 0, 270, 480}, "small 9:16"},
    {900, 700, {253, 0, 393, 700}, "landscape desktop window"},
    {1920, 1080, {656, 0, 607, 1080}, "full HD fullscreen"},
    {1280, 1024, {352, 0, 576, 1024}, "5:4 screen"},
    {1080, 2340, {0, 0, 1080, 2340}, "9:19.5 phone"},
    {400, 1000, {0, 0, 400, 1000}, "2:5 window"},
    {300, 1000, {0, 125, 300, 750}, "taller than any phone"},
};

TEST(ScreenFit, ViewportForEveryWindowShape) {
  const engine::ScreenFit fit;
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.what);
    const SDL_Rect v = fit.ViewportFor(s.width, s.height);
    EXPECT_EQ(v.x, s.viewport.x);
    EXPECT_EQ(v.y, s.viewport.y);
    EXPECT_EQ(v.w, s.viewport.w);
    EXPECT_EQ(v.h, s.viewport.h);
  }
}

class FittedRendererTest : public EngineTest {
 protected:
  std::unique_ptr<engine::Renderer> renderer;

  void Open(int width, int height) {
    renderer.reset();
    renderer = std::make_unique<engine::Renderer>();
    engine::RendererConfig config;
    config.headless = true;
    config.width = width;
    config.height = height;
    config.fitPortrait = true;
    ASSERT_TRUE(renderer->Init(config)) << renderer->error();
    renderer->clearColor = engine::Color::Hex(0x102030);
  }
  engine::Color OutputPixel(int x, int y) {
    SDL_Surface* s = renderer->ReadPixels({x, y, 1, 1});
    EXPECT_NE(s, nullptr);
    if (!s) return {};
    const Uint32 p = *static_cast<Uint32*>(s->pixels);
    SDL_FreeSurface(s);
    return {((p >> 16) & 0xff) / 255.0f, ((p >> 8) & 0xff) / 255.0f, (p & 0xff) / 255.0f, 1};
  }
  // Canvas point → window pixel (headless: one pixel a point), through the renderer's own maps.
  engine::Vec2 CanvasToWindow(engine::Vec2 canvas) const {
    const engine::Vec2 screen = renderer->CanvasToScreen().Apply(canvas);
    const SDL_Rect v = renderer->viewport();
    return {screen.x + float(v.x), screen.y + float(v.y)};
  }
};

TEST_F(FittedRendererTest, CanvasMapsOntoThePictureAndBackForEveryShape) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.what);
    Open(s.width, s.height);
    const SDL_Rect v = s.viewport;
    const engine::Vec2 canvas = renderer->canvasSize();
    EXPECT_FLOAT_EQ(canvas.x, 1080) << "the canvas keeps the reference width";
    EXPECT_GE(canvas.y, 1920) << "and never less than the reference height: nothing is cut";
    // Corners of the canvas land on the corners of the picture (canvas y up, window y down).
    const engine::Vec2 lowerLeft = CanvasToWindow({0, 0}), upperRight = CanvasToWindow(canvas);
    EXPECT_NEAR(lowerLeft.x, v.x, 0.01);
    EXPECT_NEAR(lowerLeft.y, v.y + v.h, 0.01);
    EXPECT_NEAR(upperRight.x, v.x + v.w, 0.01);
    EXPECT_NEAR(upperRight.y, v.y, 0.01);
    // A window pixel comes back to the canvas point it shows.
    const engine::Vec2 window{float(v.x) + 0.3f * float(v.w), float(v.y) + 0.8f * float(v.h)};
    const engine::Vec2 back = renderer->CanvasToScreen().Inverse().Apply(renderer->WindowToScreen(window));
    EXPECT_NEAR(back.x, 0.3f * canvas.x, 0.5);
    EXPECT_NEAR(back.y, 0.2f * canvas.y, 0.5);
    const engine::Vec2 touch = renderer->NormalizedToScreen({window.x / float(s.width), window.y / float(s.height)});
    EXPECT_NEAR(touch.x, window.x - float(v.x), 0.01);
    EXPECT_NEAR(touch.y, window.y - float(v.y), 0.01);
  }
}

TEST_F(FittedRendererTest, BandsShowTheClearColourAndThePictureFillsItsRectangle) {
  Open(900, 700);
  engine::Object* root = engine::Object::Create("Layer");
  root->AddComponent<engine::Canvas>();
  auto* fill = root->AddChild("fill");
  fill->AddComponent<engine::RectTransform>()->Stretch();
  fill->AddComponent<engine::Image>()->color = engine::Color(1, 0, 0, 1);
  Frames(1);
  renderer->DrawNow();
  const engine::Color band = renderer->clearColor, red(1, 0, 0, 1);
  auto near = [](engine::Color a, engine::Color b) {
    return std::fabs(a.r - b.r) < 0.02f && std::fabs(a.g - b.g) < 0.02f && std::fabs(a.b - b.b) < 0.02f;
  };
  EXPECT_TRUE(near(OutputPixel(10, 350), band)) << "left band";
  EXPECT_TRUE(near(OutputPixel(890, 350), band)) << "right band";
  EXPECT_TRUE(near(OutputPixel(254, 1), red)) << "the picture's top-left corner";
  EXPECT_TRUE(near(OutputPixel(645, 698), red)) << "the picture's bottom-right corner";
  EXPECT_TRUE(near(OutputPixel(251, 350), band)) << "just outside the picture";
}

// Mouse and touch through SDL's own queue reach the button under them at any window shape.
class FittedInputTest : public FittedRendererTest {
 protected:
  engine::Input input{true};
  engine::EventSystem events{&input};

  FittedInputTest() {
    engine.AddSystem(&input);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  ~FittedInputTest() override { engine.RemoveSystem(&input); }

  static void Push(SDL_Event e) { SDL_PushEvent(&e); }
  static void Mouse(Uint32 type, engine::Vec2 window) {
    SDL_Event e{};
    e.type = type;
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = int(std::lround(window.x));
    e.button.y = int(std::lround(window.y));
    Push(e);
  }
  static void Finger(Uint32 type, engine::Vec2 fraction) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 3;
    e.tfinger.x = fraction.x;
    e.tfinger.y = fraction.y;
    Push(e);
  }
};

TEST_F(FittedInputTest, ClicksAndTouchesAtAWindowPositionPressTheButtonShownThere) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.what);
    Open(s.width, s.height);
    engine::Object* root = engine::Object::Create("Layer");
    root->AddComponent<engine::Canvas>();
    // A button in the top-left corner of the reference area, where the top bars sit.
    engine::Object* b = root->AddChild("corner");
    b->AddComponent<engine::RectTransform>()->sizeDelta = {120, 120};
    b->transform.localPosition = {-450, 850, 0};
    b->AddComponent<engine::Image>();
    auto* button = b->AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick.AddListener(button, [&clicks] { ++clicks; });
    Frames(1);
    const engine::Vec2 canvas = renderer->canvasSize();
    const engine::Vec2 window = CanvasToWindow({canvas.x / 2 - 450, canvas.y / 2 + 850});
    Mouse(SDL_MOUSEBUTTONDOWN, window);
    Mouse(SDL_MOUSEBUTTONUP, window);
    Frames(1);
    EXPECT_EQ(clicks, 1) << "mouse at " << window.x << ", " << window.y;
    const engine::Vec2 fraction{window.x / float(s.width), window.y / float(s.height)};
    Finger(SDL_FINGERDOWN, fraction);
    Finger(SDL_FINGERUP, fraction);
    Frames(1);
    EXPECT_EQ(clicks, 2) << "touch";
    // The same spot shifted into the band (or off the picture) presses nothing.
    const SDL_Rect v = renderer->viewport();
    if (v.x > 0) {
      Mouse(SDL_MOUSEBUTTONDOWN, {float(v.x) - 5, window.y});
      Mouse(SDL_MOUSEBUTTONUP, {float(v.x) - 5, window.y});
      Frames(1);
      EXPECT_EQ(clicks, 2) << "a click in the band";
    }
    engine::Destroy(root);
    Frames(1);
  }
}

}  // namespace
