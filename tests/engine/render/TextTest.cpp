/*
 * Tests text drawing by measured sizes, cache counts and lit pixels. DrawText and MeasureText both
 * return a size in the units of the caller, which lets tests compare a drawn line with its box or
 * with another measurement. Glyph shapes depend on the font, so position checks allow a few pixels
 * of slack.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/RenderTestFixture.h"

using namespace engine;

namespace {

const Affine2D kPixels{1, 0, 0, -1, 0, float(RenderTest::kHeight)};

// Leftmost and rightmost columns with a lit pixel in rows y0..y1.
std::pair<int, int> LitColumns(SDL_Surface* frame, int y0, int y1) {
  // Start values no column can have: if nothing is lit, right stays -1, which the caller uses to
  // detect an empty frame.
  int left = 1 << 30, right = -1;
  for (int y = y0; y <= y1; ++y)
    for (int x = 0; x < frame->w; ++x) {
      // The pitch is in bytes and a pixel takes 4, so pitch / 4 is the row length in pixels, which
      // may be larger than the width.
      Uint32 p = static_cast<Uint32*>(frame->pixels)[y * (frame->pitch / 4) + x];
      // Looks at the green channel only, so the text must be drawn with strong green. The
      // threshold of 128 skips the faint outer pixels of smoothed glyphs.
      if (((p >> 8) & 0xff) > 128) left = std::min(left, x), right = std::max(right, x);
    }
  return {left, right};
}

// A cached line depends on its text and size but not on its place: moving it adds nothing, while
// another text and then another size add one entry each.
TEST_F(RenderTest, TextCacheReusesTexturesForTheSameLine) {
  TextStyle style;
  style.size = 16;
  renderer.Clear(Color::Black());
  renderer.DrawText("Score 100", style, kPixels, {0, 0, 90, 40});
  size_t afterFirst = renderer.text().size();
  renderer.DrawText("Score 100", style, kPixels, {0, 50, 90, 40});
  EXPECT_EQ(renderer.text().size(), afterFirst);
  renderer.DrawText("Score 101", style, kPixels, {0, 0, 90, 40});
  EXPECT_EQ(renderer.text().size(), afterFirst + 1);
  style.size = 20;
  renderer.DrawText("Score 100", style, kPixels, {0, 0, 90, 40});
  EXPECT_EQ(renderer.text().size(), afterFirst + 2);
}

TEST_F(RenderTest, ShrinkToFitKeepsALineOfAnyLengthInsideItsBoxAndLeavesOneThatFits) {
  TextStyle style;
  style.size = 24;
  style.bold = true;
  const Rect box{0, 0, 80, 40};
  TextStyle shrinking = style;
  shrinking.shrinkToFit = true;
  // The numbers range from one digit to the longest 32-bit values with a sign, so both branches
  // below can be reached with the same box.
  for (const char* number : {"7", "1234", "1234567", "123456789", "2147483647", "+2147483647", "-2147483648"}) {
    const Vec2 plain = renderer.DrawText(number, style, kPixels, box);
    const Vec2 fitted = renderer.DrawText(number, shrinking, kPixels, box);
    EXPECT_LE(fitted.x, box.width) << number;
    if (plain.x <= box.width) {
      EXPECT_EQ(fitted.x, plain.x) << number << " fits as it is";
    } else {
      // Over 0.6 * 80 = 48 units must remain in use; without this lower bound, shrinking every
      // long line to a speck would pass.
      EXPECT_GT(fitted.x, 0.6f * box.width) << number << " is shrunk no more than it needs";
    }
  }
}

TEST_F(RenderTest, UnusedTextIsDroppedAfterAWhile) {
  TextStyle style;
  style.size = 12;
  renderer.DrawText("old", style, kPixels, {0, 0, 90, 40});
  // Taken after the draw, so the count includes the line that Trim is to remove.
  size_t withOld = renderer.text().size();
  renderer.text().Trim(10000, 600);
  EXPECT_EQ(renderer.text().size(), withOld - 1);
}

TEST_F(RenderTest, TextAlignsInsideItsBox) {
  TextStyle style;
  style.size = 14;
  style.color = Color(0, 1, 0, 1);
  Rect box{10, 60, 70, 30};  // pixels 10..80 wide, rows 70..100 from the top
  struct Case {
    TextAlignH align;
    int left, right;  // expected lit span (within 3 px), -1 = do not check
  };
  Vec2 size = renderer.MeasureText("Hi", style);
  ASSERT_GT(size.x, 5);
  int w = int(size.x);
  // Each case checks only the edge its alignment fixes. The centre of the box is 10 + 35 = 45, so
  // a text 12 wide should span 39 to 51.
  Case cases[] = {{TextAlignH::Left, 10, -1}, {TextAlignH::Right, -1, 80}, {TextAlignH::Center, 45 - w / 2, 45 + w / 2}};
  for (const Case& c : cases) {
    style.alignH = c.align;
    renderer.Clear(Color::Black());
    renderer.DrawText("Hi", style, kPixels, box);
    SDL_Surface* frame = renderer.ReadPixels({0, 0, kWidth, kHeight});
    auto [left, right] = LitColumns(frame, 70, 100);
    // Freed before the checks, because a failing ASSERT leaves the function at once and would leak
    // the surface.
    SDL_FreeSurface(frame);
    ASSERT_GE(right, 0) << "nothing drawn for align " << int(c.align);
    if (c.left >= 0) {
      EXPECT_NEAR(left, c.left, 3) << int(c.align);
    }
    if (c.right >= 0) {
      EXPECT_NEAR(right, c.right, 3) << int(c.align);
    }
  }
}

TEST_F(RenderTest, WrappedTextGrowsDownwards) {
  TextStyle style;
  style.size = 14;
  style.wrap = true;
  Vec2 one = renderer.MeasureText("short", style, 80);
  Vec2 many = renderer.MeasureText("several words that cannot fit on one line", style, 80);
  EXPECT_LE(many.x, 80.5f);
  // More than 2.5 times the height of a single line means the text took at least three lines.
  EXPECT_GT(many.y, one.y * 2.5f);
}

TEST_F(RenderTest, TextFollowsTheTransformScale) {
  TextStyle style;
  style.size = 40;  // canvas units; this screen is 1/12 of the reference
  Vec2 canvasMeasure = renderer.MeasureText("GO", style);
  renderer.Clear(Color::Black());
  Vec2 drawn = renderer.DrawText("GO", style, renderer.CanvasToScreen(), {0, 0, 1080, 1920});
  // The returned width is in canvas units, not pixels; in pixels it would be a twelfth of this. At
  // that scale size 40 is only about 3 pixels high, so glyph rounding needs the wide 25%
  // tolerance.
  EXPECT_NEAR(drawn.x, canvasMeasure.x, canvasMeasure.x * 0.25f);
}

}  // namespace
