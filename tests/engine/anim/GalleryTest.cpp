// The animation gallery draws every sheet on a headless renderer.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/AnimationGallery.h"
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
  fs::remove_all(out);
  fs::create_directories(out);
  EXPECT_TRUE(engine::anim::RenderAnimationGallery(renderer, out, std::string(LANEBEAT_SOURCE_DIR) + "/assets/skeletons"));
  for (const char* f : {"skeleton_player.png", "skeleton_partner.png", "skeleton_lane_button_left.png",
                        "characters_idle.png", "characters_sad.png", "frame_opponents.png"})
    EXPECT_TRUE(fs::exists(out / f)) << f;
}

}  // namespace
