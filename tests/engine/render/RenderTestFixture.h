#pragma once
// A fresh engine and a small headless renderer per test, with pixel reads of the last drawn frame.

#include <gtest/gtest.h>

#include "engine/EngineTestFixture.h"
#include "engine/render/Renderer.h"

class RenderTest : public EngineTest {
 public:
  static constexpr int kWidth = 90, kHeight = 160;

 protected:
  engine::Renderer renderer;

  RenderTest() {
    engine::RendererConfig config;
    config.headless = true;
    config.width = kWidth;
    config.height = kHeight;
    ok = renderer.Init(config);
    renderer.clearColor = engine::Color::Black();
  }
  void SetUp() override { ASSERT_TRUE(ok) << renderer.error(); }

  // Straight RGBA of one screen pixel of what has been drawn so far.
  engine::Color Pixel(int x, int y) {
    SDL_Surface* s = renderer.ReadPixels({x, y, 1, 1});
    EXPECT_NE(s, nullptr);
    if (!s) return {};
    Uint32 p = *static_cast<Uint32*>(s->pixels);
    SDL_FreeSurface(s);
    return {((p >> 16) & 0xff) / 255.0f, ((p >> 8) & 0xff) / 255.0f, (p & 0xff) / 255.0f, (p >> 24) / 255.0f};
  }
  static bool Near(engine::Color a, engine::Color b, float tolerance = 0.03f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
  }
  // A solid single-colour sprite of w × h pixels in the renderer's atlas.
  const engine::Sprite* SolidSprite(const std::string& name, int w, int h, engine::Color c) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Color k = engine::ToSDLColor(c);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, k.r, k.g, k.b, k.a));
    engine::Sprite sprite;
    sprite.name = name;
    const engine::Sprite* out = renderer.atlas().Add(std::move(sprite), renderer.CreateTexture(s));
    SDL_FreeSurface(s);
    return out;
  }

 private:
  bool ok = false;
};
