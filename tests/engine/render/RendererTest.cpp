/*
 * Tests the renderer from draw order to pixels: how registered drawables are sorted and dropped,
 * when frames are drawn, how world and canvas units map to the screen, and what clipping and
 * screenshots give. Drawables register themselves with the current renderer, and a draw then calls
 * them in order; the tests observe this through a shared log of names or by reading pixels back.
 * Most use the 90 by 160 headless fixture, while the last opens a window renderer of its own.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Log.h"
#include "engine/render/RenderTestFixture.h"

using namespace engine;

namespace {

// Writes its name to a log shared with other probes, which turns the draw order into a list to
// compare. The log is held by reference and must outlive the probe.
struct Probe : Drawable {
  Probe(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  void Draw(Renderer&) override { log_.push_back(name_); }
  bool IsVisible() const override { return visible; }
  bool visible = true;

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

TEST_F(RenderTest, DrawOrderFollowsLayerThenSortingOrderThenRegistration) {
  std::vector<std::string> log;
  Probe loading(log, "loading"), worldLate(log, "world+5"), screen(log, "screen"), worldA(log, "worldA"),
      worldB(log, "worldB"), popup(log, "popup"), canvas(log, "canvas"), notification(log, "notification");
  loading.SetLayer(DrawLayer::Loading);
  worldLate.SetSortingOrder(5);
  screen.SetLayer(DrawLayer::Screen);
  popup.SetLayer(DrawLayer::Popup);
  canvas.SetLayer(DrawLayer::GameplayCanvas);
  notification.SetLayer(DrawLayer::Notification);
  // The registration order differs from the expected one, so layers and sorting orders have to do
  // the work; only worldA before worldB, equal in both, rests on registration.
  for (Probe* p : {&loading, &worldLate, &notification, &screen, &worldA, &popup, &worldB, &canvas}) p->Register();

  renderer.DrawNow();
  EXPECT_EQ(log, (std::vector<std::string>{"screen", "canvas", "worldA", "worldB", "world+5", "popup", "notification",
                                           "loading"}));

  log.clear();
  worldA.SetSortingOrder(10);  // now above world+5
  worldB.visible = false;
  renderer.DrawNow();
  EXPECT_EQ(log, (std::vector<std::string>{"screen", "canvas", "world+5", "worldA", "popup", "notification", "loading"}));
}

// Sorting many drawables goes past the sort's small-range path, where equal keys could come out in any order:
// drawables of one layer and order still draw in the order they registered, through every re-sort.
TEST_F(RenderTest, ManyDrawablesOfOneLayerAndOrderDrawInRegistrationOrder) {
  constexpr int kCount = 40;
  std::vector<std::string> log, registered, odd, even;
  std::vector<std::unique_ptr<Probe>> probes;
  for (int i = 0; i < kCount; ++i) {
    const std::string name = "p" + std::to_string(i);
    probes.push_back(std::make_unique<Probe>(log, name));
    // Registered alternately in two orders, so the sort has to move every other one.
    probes.back()->SetSortingOrder(i % 2 == 1 ? 0 : 1);
    probes.back()->Register();
    registered.push_back(name);
    (i % 2 == 1 ? odd : even).push_back(name);
  }
  // Odd probes have sorting order 0 and even ones 1, so the draw goes p1, p3 ... p39, then p0, p2
  // ... p38.
  std::vector<std::string> expected = odd;
  expected.insert(expected.end(), even.begin(), even.end());
  renderer.DrawNow();
  EXPECT_EQ(log, expected);

  // All in one order now: registration alone decides.
  log.clear();
  // A sort that merely kept equal items as the last draw left them would still give p1, p3 and so
  // on first. The expected p0, p1, p2 needs the registration order itself to be remembered.
  for (auto& p : probes) p->SetSortingOrder(7);
  renderer.DrawNow();
  EXPECT_EQ(log, registered);
}

TEST_F(RenderTest, ADrawableLeavingDuringTheDrawIsSkippedAndForgotten) {
  std::vector<std::string> log;
  auto second = std::make_unique<Probe>(log, "second");
  // Destroys the other probe in the middle of a pass that was about to reach it. The second
  // DrawNow() checks that no pointer to it stayed behind; by then the reset finds an empty pointer
  // and does nothing.
  struct Remover : Drawable {
    std::unique_ptr<Probe>* victim;
    void Draw(Renderer&) override { victim->reset(); }
  } first;
  first.victim = &second;
  first.SetSortingOrder(-1);
  first.Register();
  second->Register();
  renderer.DrawNow();
  renderer.DrawNow();
  EXPECT_TRUE(log.empty());
}

TEST_F(RenderTest, ADestroyedRendererLetsItsDrawablesGo) {
  std::vector<std::string> log;
  Probe probe(log, "p");
  {
    Renderer inner;
    RendererConfig c;
    c.headless = true;
    c.width = c.height = 8;
    ASSERT_TRUE(inner.Init(c));
    // Register() takes no renderer, so the probe joins the current one, which is `inner` while it
    // lives. The probe outlives it and must end up unregistered, with the fixture's renderer
    // current again.
    probe.Register();
    EXPECT_TRUE(probe.registered());
  }
  EXPECT_FALSE(probe.registered());
  EXPECT_EQ(Renderer::Current(), &renderer);
}

TEST_F(RenderTest, HeadlessFramesDrawOnlyWhenAsked) {
  engine.AddSystem(&renderer);
  Frames(30);
  EXPECT_EQ(renderer.drawnFrames(), 0);
  // One request pays for one frame: of the three that follow, only one draws.
  renderer.RequestDraw();
  Frames(3);
  EXPECT_EQ(renderer.drawnFrames(), 1);
  // The renderer is destroyed before the base fixture, so it is taken out of the engine first.
  engine.RemoveSystem(&renderer);
}

TEST_F(RenderTest, CameraMapsTheTenUnitTallViewOntoTheScreen) {
  Affine2D m = renderer.WorldToScreen();
  // 160 pixels for 10 units make 16 pixels per unit, so half the width is 45 / 16 = 2.8125 units.
  // World y points up: 5 is the top edge and -5 the bottom.
  Vec2 top = m.Apply({0, 5}), bottomLeft = m.Apply({-2.8125f, -5});
  EXPECT_NEAR(top.x, kWidth / 2.0f, 1e-3);
  EXPECT_NEAR(top.y, 0, 1e-3);
  EXPECT_NEAR(bottomLeft.x, 0, 1e-3);
  EXPECT_NEAR(bottomLeft.y, kHeight, 1e-3);
  Vec2 back = renderer.camera().ScreenToWorld({30, 40}, renderer.screenSize());
  Vec2 again = m.Apply(back);
  EXPECT_NEAR(again.x, 30, 1e-3);
  EXPECT_NEAR(again.y, 40, 1e-3);
  // A wider window shows more world sideways, never less vertically.
  Camera cam;
  EXPECT_NEAR(cam.ViewSize({1600, 900}).y, 10, 1e-4);
  EXPECT_NEAR(cam.ViewSize({1600, 900}).x, 10 * 16.0f / 9.0f, 1e-4);
}

TEST_F(RenderTest, CanvasSpaceIsTheReferenceResolutionScaledToTheScreen) {
  Vec2 size = renderer.canvasSize();
  EXPECT_NEAR(size.x, 1080, 0.5);
  EXPECT_NEAR(size.y, 1920, 0.5);
  Affine2D m = renderer.CanvasToScreen();
  // Canvas units start at the bottom left with y up, 12 to a pixel here (1080 / 90 and 1920 /
  // 160), so (0, 0) lands on (0, 160) and (1080, 1920) on (90, 0).
  Vec2 origin = m.Apply({0, 0}), far = m.Apply({1080, 1920});
  EXPECT_NEAR(origin.x, 0, 1e-3);
  EXPECT_NEAR(origin.y, kHeight, 1e-3);
  EXPECT_NEAR(far.x, kWidth, 1e-2);
  EXPECT_NEAR(far.y, 0, 1e-2);
}

TEST(ParseWindowSize, AcceptsOnlyWidthByHeight) {
  struct Case {
    const char* text;
    bool ok;
    int w, h;
  } cases[] = {{"540x960", true, 540, 960}, {"1080X1920", true, 1080, 1920}, {"540", false, 0, 0},
               {"x960", false, 0, 0},       {"540x", false, 0, 0},          {"0x960", false, 0, 0},
               {"-5x10", false, 0, 0},      {"540x960x2", false, 0, 0},     {"99999x10", false, 0, 0},
               {"54 0x960", false, 0, 0}};
  for (const Case& c : cases) {
    int w = 0, h = 0;
    EXPECT_EQ(ParseWindowSize(c.text, w, h), c.ok) << c.text;
    // After a refusal the values of w and h are left unchecked, so callers should go by the
    // result.
    if (c.ok) {
      EXPECT_EQ(w, c.w) << c.text;
      EXPECT_EQ(h, c.h) << c.text;
    }
  }
}

TEST_F(RenderTest, ScreenshotsAreReadableAndIdenticalAcrossRuns) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("lanebeat_render_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  struct Scene : Drawable {
    void Draw(Renderer& r) override {
      Mesh& m = r.Scratch();
      shapes::Circle(m, r.WorldToScreen(), {0, 0}, 2, Color(1, 0, 0, 1));
      shapes::Star(m, r.WorldToScreen(), {0, 3}, 1.5f, 0.6f, Paint::Linear({0, 2}, Color(0, 1, 0, 1), {0, 4}, Color(0, 0, 1, 1)));
      r.DrawMesh(m);
      TextStyle style;
      style.size = 14;
      r.DrawText("Lanebeat 123", style, Affine2D{1, 0, 0, -1, 0, float(kHeight)}, {0, 0, float(kWidth), 30});
    }
  } scene;
  scene.Register();
  std::vector<std::string> bytes;
  for (int run = 0; run < 2; ++run) {
    fs::path file = dir / ("shot" + std::to_string(run) + ".png");
    // No DrawNow() comes first: SaveScreenshot() has to draw the registered scene itself for the
    // circle to be in the file.
    ASSERT_TRUE(renderer.SaveScreenshot(file.string()));
    std::ifstream in(file, std::ios::binary);
    bytes.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  EXPECT_EQ(bytes[0], bytes[1]);

  SDL_Surface* loaded = IMG_Load((dir / "shot0.png").string().c_str());
  ASSERT_NE(loaded, nullptr);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  // The pitch is in bytes, so a quarter of it is the row length in pixels. Pixel (45, 80) is world
  // (0, 0), the middle of a circle 32 pixels in radius, clear of its smoothed edge, the star and
  // the text.
  Uint32 centre = static_cast<Uint32*>(rgba->pixels)[(kHeight / 2) * (rgba->pitch / 4) + kWidth / 2];
  EXPECT_EQ((centre >> 16) & 0xff, 255u);  // the red circle
  EXPECT_EQ((centre >> 8) & 0xff, 0u);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(loaded);
  fs::remove_all(dir);
}

TEST_F(RenderTest, AScreenshotIntoAMissingFolderFailsWithItsPath) {
  std::string logged;
  // The sink writes to a local string, so the previous one must be restored before the test
  // returns. The check in between is an EXPECT, which lets a failure still reach that step.
  auto previous = log::SetSink([&](log::Level, std::string_view line) { logged += line; });
  log::SetEcho(false);
  EXPECT_FALSE(renderer.SaveScreenshot("/nonexistent-folder/deeper/shot.png"));
  log::SetSink(previous);
  log::SetEcho(true);
  EXPECT_NE(logged.find("/nonexistent-folder/deeper/shot.png"), std::string::npos) << logged;
}

TEST_F(RenderTest, ClipRectanglesNestByIntersection) {
  renderer.Clear(Color::Black());
  renderer.PushClipRect({0, 0, 60, 160});
  renderer.PushClipRect({30, 0, 60, 160});  // effective: x 30..59
  Mesh& m = renderer.Scratch();
  shapes::FillRect(m, Affine2D{}, {0, 0, 90, 160}, Color::White());
  renderer.DrawMesh(m);
  renderer.PopClipRect();
  renderer.PopClipRect();
  // x 10 lies only in the first rectangle, 45 in both and 75 only in the second. If the inner clip
  // replaced the outer one, 75 would turn white.
  EXPECT_TRUE(Near(Pixel(10, 80), Color::Black()));
  EXPECT_TRUE(Near(Pixel(45, 80), Color::White()));
  EXPECT_TRUE(Near(Pixel(75, 80), Color::Black()));
}

}  // namespace

namespace {

// The window backend draws through the same pass; with SDL's dummy video driver it runs without a display.
TEST(WindowRenderer, DrawsTheSamePassAndReadsItBack) {
  Renderer window;
  RendererConfig config;
  config.width = 120;
  config.height = 200;
  config.vsync = false;
  if (!window.Init(config)) GTEST_SKIP() << "no video device here: " << window.error();
  EXPECT_EQ(window.screenSize(), Vec2(120, 200));
  struct Box : Drawable {
    void Draw(Renderer& r) override {
      Mesh& m = r.Scratch();
      shapes::FillRect(m, Affine2D{}, {20, 20, 40, 40}, Color(0, 0, 1, 1));
      r.DrawMesh(m);
    }
  } box;
  box.Register();
  window.clearColor = Color::Black();
  window.DrawNow();
  SDL_Surface* s = window.ReadPixels({30, 30, 1, 1});
  ASSERT_NE(s, nullptr);
  // The mask drops the alpha byte, so only the colour is compared.
  EXPECT_EQ(*static_cast<Uint32*>(s->pixels) & 0xffffffu, 0x0000ffu);
  SDL_FreeSurface(s);
  // A window draws on Render() without a RequestDraw(), so this is the second frame after the
  // DrawNow() above.
  window.Render();  // presents
  EXPECT_EQ(window.drawnFrames(), 2);
}

}  // namespace
