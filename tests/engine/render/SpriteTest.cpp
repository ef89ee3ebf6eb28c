/*
 * Tests sprites from the atlas to the pixels on the screen. Most tests register a picture under a
 * name, draw it over a cleared frame and probe pixels, with local coordinates that count y
 * upwards. The atlas tests instead check what holders of a sprite pointer rely on: it stays valid
 * when the picture is replaced, and its size is known before a lazily made texture exists.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/RenderTestFixture.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

// Maps local (x, y) to pixel (x, kHeight - y). The probes below do the same flip by hand, so the
// two have to change together.
const Affine2D kPixels{1, 0, 0, -1, 0, float(RenderTest::kHeight)};  // local pixels, y up

// The atlas lists names in the order they were added and answers an unknown name with null. Adding
// "alpha" again overwrites the entry in place: the old pointer now reports 8 x 8 and the list
// still has two names.
TEST_F(RenderTest, AtlasFindsByNameAndKeepsOrder) {
  const Sprite* a = SolidSprite("alpha", 4, 6, Color::White());
  SolidSprite("beta", 2, 2, Color::White());
  EXPECT_EQ(SpriteAtlas::Get("alpha"), a);
  EXPECT_EQ(a->nativeSize(), Vec2(4, 6));
  EXPECT_EQ(SpriteAtlas::Get("gamma"), nullptr);
  EXPECT_EQ(renderer.atlas().names(), (std::vector<std::string>{"alpha", "beta"}));
  // Replacing a picture keeps the pointer that holders already have.
  const Sprite* again = SolidSprite("alpha", 8, 8, Color::White());
  EXPECT_EQ(again, a);
  EXPECT_EQ(a->nativeSize(), Vec2(8, 8));
  EXPECT_EQ(renderer.atlas().names().size(), 2u);
}

// A 60 × 60 sprite over local pixels (15,50)..(75,110); samples at fractions of it, y up from its bottom.
TEST_F(RenderTest, FillMethodsCutThePicture) {
  const Sprite* s = SolidSprite("solid", 16, 16, Color::White());
  // Position as a fraction of the rectangle, and whether the fill should reach it.
  struct Sample {
    float fx, fy;
    bool lit;
  };
  // Radial amounts are shares of a full turn around the centre. Clockwise 0.6 from the bottom is
  // 216 degrees: up the left side, past the top and 36 degrees beyond. The sample (0.7, 0.9) is
  // about 27 degrees past the top and lit, while (0.9, 0.6) is about 76 degrees past it and dark.
  struct Case {
    const char* name;
    FillSettings fill;
    std::vector<Sample> samples;
  } cases[] = {
      {"horizontal from left 0.5", {FillMethod::Horizontal, FillOrigin::Left, 0.5f, true},
       {{0.25f, 0.5f, true}, {0.75f, 0.5f, false}}},
      {"horizontal from right 0.25", {FillMethod::Horizontal, FillOrigin::Right, 0.25f, true},
       {{0.9f, 0.5f, true}, {0.6f, 0.5f, false}, {0.1f, 0.5f, false}}},
      {"vertical from bottom 0.3", {FillMethod::Vertical, FillOrigin::Bottom, 0.3f, true},
       {{0.5f, 0.15f, true}, {0.5f, 0.5f, false}}},
      {"vertical from top 0.5", {FillMethod::Vertical, FillOrigin::Top, 0.5f, true},
       {{0.5f, 0.8f, true}, {0.5f, 0.2f, false}}},
      {"radial from top clockwise 0.25", {FillMethod::Radial360, FillOrigin::Top, 0.25f, true},
       {{0.75f, 0.75f, true}, {0.25f, 0.75f, false}, {0.75f, 0.25f, false}, {0.25f, 0.25f, false}}},
      {"radial from top anticlockwise 0.25", {FillMethod::Radial360, FillOrigin::Top, 0.25f, false},
       {{0.25f, 0.75f, true}, {0.75f, 0.75f, false}}},
      {"radial from bottom clockwise 0.6", {FillMethod::Radial360, FillOrigin::Bottom, 0.6f, true},
       {{0.25f, 0.25f, true}, {0.25f, 0.75f, true}, {0.7f, 0.9f, true}, {0.9f, 0.6f, false}, {0.75f, 0.25f, false}}},
      {"radial 0.99 misses only a sliver", {FillMethod::Radial360, FillOrigin::Left, 0.99f, true},
       {{0.25f, 0.25f, true}, {0.75f, 0.75f, true}, {0.1f, 0.6f, true}}},
      {"amount 0 draws nothing", {FillMethod::Radial360, FillOrigin::Top, 0.0f, true}, {{0.5f, 0.5f, false}, {0.9f, 0.9f, false}}},
  };
  Rect rect{15, 50, 60, 60};
  for (const Case& c : cases) {
    // Without a clear for each case, pixels lit by the previous fill would still be white where
    // this one must stay dark.
    renderer.Clear(Color::Black());
    renderer.DrawSpriteFilled(*s, kPixels, rect, Color::White(), c.fill);
    for (const Sample& sample : c.samples) {
      // For example (0.25, 0.75) gives x = 15 + 15 = 30 and local y = 50 + 45 = 95, which is pixel
      // row kHeight - 95.
      int x = int(rect.x + rect.width * sample.fx), y = kHeight - int(rect.y + rect.height * sample.fy);
      EXPECT_TRUE(Near(Pixel(x, y), sample.lit ? Color::White() : Color::Black()))
          << c.name << " at (" << sample.fx << ", " << sample.fy << ")";
    }
  }
}

TEST_F(RenderTest, SlicedSpritesKeepTheirCorners) {
  // 30 × 30 picture: a 10-pixel red frame around a blue centre.
  SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 30, 30, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(surf, nullptr, SDL_MapRGBA(surf->format, 255, 0, 0, 255));
  SDL_Rect inner{10, 10, 10, 10};
  SDL_FillRect(surf, &inner, SDL_MapRGBA(surf->format, 0, 0, 255, 255));
  Sprite sprite;
  sprite.name = "frame";
  // The borders match the painted frame, so the slices meet exactly where red turns to blue.
  sprite.borderLeft = sprite.borderRight = sprite.borderTop = sprite.borderBottom = 10;
  const Sprite* s = renderer.atlas().Add(std::move(sprite), renderer.CreateTexture(surf));
  SDL_FreeSurface(surf);
  // The blue centre is stretched from 10 x 10 to 60 x 100. Nearest sampling keeps red and blue
  // from blending at the seams, so the probes see pure colours.
  SDL_SetTextureScaleMode(s->texture, SDL_ScaleModeNearest);
  renderer.Clear(Color::Black());
  renderer.DrawSpriteSliced(*s, kPixels, {5, 20, 80, 120}, Color::White());
  // Frame stays 10 px thick however large the rectangle.
  EXPECT_TRUE(Near(Pixel(8, kHeight - 80), Color(1, 0, 0, 1)));
  // The rectangle starts at x = 5, so the left frame ends at 15 and 20 is blue. Plain stretching
  // to 80 wide would make the frame about 27 pixels thick and this pixel red.
  EXPECT_TRUE(Near(Pixel(20, kHeight - 80), Color(0, 0, 1, 1)));
  EXPECT_TRUE(Near(Pixel(45, kHeight - 135), Color(1, 0, 0, 1)));
  // The top edge is at local y = 140 and the frame reaches down to 130: 135 is red and 125 blue.
  EXPECT_TRUE(Near(Pixel(45, kHeight - 125), Color(0, 0, 1, 1)));
  EXPECT_TRUE(Near(Pixel(80, kHeight - 80), Color(1, 0, 0, 1)));
}

// White times the tint is the tint itself, so the expected pixel equals the colour passed in.
TEST_F(RenderTest, TintMultipliesThePicture) {
  const Sprite* s = SolidSprite("white", 8, 8, Color::White());
  renderer.Clear(Color::Black());
  renderer.DrawSprite(*s, kPixels, {0, 0, 90, 160}, Color(1, 0.5f, 0, 1));
  EXPECT_TRUE(Near(Pixel(45, 80), Color(1, 0.5f, 0, 1)));
}

TEST_F(RenderTest, SpriteRendererDrawsAtItsObjectInWorldSpace) {
  SolidSprite("dot", 32, 32, Color(0, 1, 0, 1));  // 0.32 world units at 100 px per unit
  Object* o = Object::Create("dot");
  auto* sr = o->AddComponent<SpriteRenderer>();
  sr->SetSprite("dot");
  o->transform.localPosition = {2, 3, 0};
  o->transform.localScale = {10, 10, 1};  // 3.2 units: ~51 screen pixels
  Frames(1);
  renderer.DrawNow();
  Vec2 at = renderer.WorldToScreen().Apply({2, 3});
  EXPECT_TRUE(Near(Pixel(int(at.x), int(at.y)), Color(0, 1, 0, 1)));
  // The dot is about 51 pixels wide, so it ends some 26 pixels from its centre and 35 to the left
  // is background.
  EXPECT_TRUE(Near(Pixel(int(at.x) - 35, int(at.y)), Color::Black()));
  o->SetActive(false);
  // No frame runs between hiding and drawing, so SetActive has to take effect on the very next
  // draw.
  renderer.DrawNow();
  EXPECT_TRUE(Near(Pixel(int(at.x), int(at.y)), Color::Black()));
}

}  // namespace

namespace {

TEST_F(RenderTest, RecipesAreDrawnOnFirstUseAndOnlyOnce) {
  int made = 0;
  Sprite lazy;
  lazy.name = "lazy";
  // The region must be filled in up front, since it is what gives the size while there is no
  // texture.
  lazy.region = {0, 0, 4, 4};
  // The recipe captures locals by reference and runs later, inside the first DrawSprite, so those
  // locals must outlive the draws.
  const Sprite* s = renderer.atlas().AddRecipe(lazy, [this, &made]() {
    ++made;
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(surf, nullptr, SDL_MapRGBA(surf->format, 255, 0, 0, 255));
    TexturePtr t = renderer.CreateTexture(surf);
    SDL_FreeSurface(surf);
    return t;
  });
  EXPECT_EQ(s->nativeSize(), Vec2(4, 4));  // known before it is drawn
  EXPECT_EQ(made, 0);
  renderer.Clear(Color::Black());
  renderer.DrawSprite(*s, Affine2D{1, 0, 0, -1, 0, float(kHeight)}, {0, 0, 90, 160});
  renderer.DrawSprite(*s, Affine2D{1, 0, 0, -1, 0, float(kHeight)}, {0, 0, 90, 160});
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(Near(Pixel(45, 80), Color(1, 0, 0, 1)));

  int failures = 0;
  Sprite broken;
  broken.name = "broken";
  broken.region = {0, 0, 4, 4};
  const Sprite* b = renderer.atlas().AddRecipe(broken, [&failures]() {
    ++failures;
    return TexturePtr();
  });
  // A recipe that returns no texture is not tried again: three requests all give null, but the
  // counter stops at one.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(renderer.atlas().Texture(*b), nullptr);
  EXPECT_EQ(failures, 1);
}

}  // namespace
