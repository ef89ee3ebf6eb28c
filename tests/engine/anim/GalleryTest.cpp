// Drawing: the animation gallery on a headless renderer, and where skeleton slots land on the screen.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/AnimationGallery.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/object/Engine.h"
#include "scenes/art/GameArt.h"

namespace {

namespace fs = std::filesystem;

TEST(AnimationGallery, WritesASheetPerFigureAndTheLineUps) {
  engine::Engine engine;
  engine::Renderer renderer;
  engine::RendererConfig config;
  config.headless = true;
  config.width = 1080;
  config.height = 1920;
  ASSERT_TRUE(renderer.Init(config)) << renderer.error();
  // The game's pictures, so the sheets show the avatars and lane art the game shows.
  art::BuildGameArt(renderer);
  fs::path out = fs::path(LANEBEAT_BINARY_DIR) / "anim_gallery";
  // Sheets left by an earlier run would satisfy the checks for existing files below, so the folder
  // is emptied first.
  fs::remove_all(out);
  fs::create_directories(out);
  EXPECT_TRUE(engine::anim::RenderAnimationGallery(renderer, out, std::string(LANEBEAT_SOURCE_DIR) + "/assets/skeletons"));
  for (const char* f : {"skeleton_player.png", "skeleton_partner.png", "skeleton_lane_button_left.png",
                        "characters_idle.png", "characters_sad.png", "frame_opponents.png"})
    EXPECT_TRUE(fs::exists(out / f)) << f;
}

}  // namespace

namespace {

// The colour of one pixel of what has been drawn.
engine::Color PixelAt(engine::Renderer& r, int x, int y) {
  // The surface belongs to the caller and is freed below, once the pixel has been read.
  SDL_Surface* s = r.ReadPixels({x, y, 1, 1});
  EXPECT_NE(s, nullptr);
  // EXPECT_NE records the failure but goes on, so the null surface has to be stopped here before
  // it is dereferenced.
  if (!s) return {};
  Uint8 cr, cg, cb, ca;
  // Reads the pixel as 32 bits, then lets SDL split it by the surface's own format, so the channel
  // order does not matter here.
  SDL_GetRGBA(*static_cast<Uint32*>(s->pixels), s->format, &cr, &cg, &cb, &ca);
  SDL_FreeSurface(s);
  return {cr / 255.0f, cg / 255.0f, cb / 255.0f, ca / 255.0f};
}

TEST(SkeletonDrawing, SlotsLandOnTheirBonesAndFlipAndFadeAsPosed) {
  engine::Engine engine;
  engine::Renderer renderer;
  engine::RendererConfig config;
  config.headless = true;
  config.width = 100;
  config.height = 100;
  ASSERT_TRUE(renderer.Init(config)) << renderer.error();
  auto data = engine::anim::ParseSkeletonData(R"({"name": "dot",
      "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 2}],
      "slots": [{"name": "dot", "bone": "arm", "shape": {"type": "circle", "radius": 0.5, "fill": "#ff0000"}}],
      "animations": {"reach": {"bones": {"arm": {"translate": [{"time": 0, "x": 0, "y": 2}]}}},
                     "gone": {"slots": {"dot": {"color": [{"time": 0, "color": "#ffffff00"}]}}}}})", "dot.json").data;
  ASSERT_TRUE(data);
  engine::anim::Skeleton skeleton(data);
  engine::anim::AnimationState state(data);
  // 10 pixels per unit, the skeleton's origin at the centre, y up.
  engine::Affine2D toScreen{10, 0, 0, -10, 50, 50};
  // The arm rests at (2, 0), which maps to pixel (50 + 20, 50). "reach" raises it by 2 units to y
  // 50 - 20 = 30. The circle's radius is 5 pixels, so each point expected to be black lies well
  // outside it.
  struct Case {
    const char* animation;
    bool flip;
    int x, y;
    bool red;
  } cases[] = {
      {nullptr, false, 70, 50, true},  {nullptr, false, 30, 50, false}, {nullptr, true, 30, 50, true},
      {"reach", false, 70, 30, true},  {"reach", false, 70, 50, false}, {"gone", false, 70, 50, false},
  };
  for (const Case& c : cases) {
    // State and skeleton are reused from case to case; without this the previous animation would
    // still pose the cases that name none.
    state.ClearTracks();
    if (c.animation) state.SetAnimation(0, c.animation, false);
    state.Apply(skeleton);
    renderer.Clear(engine::Color::Black());
    // The mirror is the right-hand factor, so it acts first, in skeleton units about the
    // skeleton's origin: x 2 becomes -2 and lands on pixel 30. The other order would mirror about
    // the screen's left edge.
    engine::Affine2D m = c.flip ? toScreen * engine::Affine2D{-1, 0, 0, 1, 0, 0} : toScreen;
    engine::anim::DrawSkeleton(renderer, skeleton, m, engine::Color::White());
    engine::Color px = PixelAt(renderer, c.x, c.y);
    // The ground is black, so a faded or absent slot fails the red test; the check on green keeps
    // a white pixel from counting as red.
    EXPECT_EQ(px.r > 0.9f && px.g < 0.1f, c.red)
        << (c.animation ? c.animation : "rest") << (c.flip ? " flipped" : "") << " at " << c.x << "," << c.y;
  }
}

}  // namespace
