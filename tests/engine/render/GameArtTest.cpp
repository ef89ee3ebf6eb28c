#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/RenderTestFixture.h"
#include "scenes/art/GameArt.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class GameArtTest : public RenderTest {
 protected:
  fs::path dir = fs::temp_directory_path() / ("lanebeat_art_" + std::to_string(::getpid()));
  GameArtTest() { fs::create_directories(dir); }
  ~GameArtTest() override { fs::remove_all(dir); }
};

TEST_F(GameArtTest, EveryPictureTheGameAsksForIsDrawn) {
  std::string assets = LANEBEAT_SOURCE_DIR "/assets";
  int count = art::BuildGameArt(renderer, (dir / "none").string(), assets + "/catalogue/characters.json",
                                 assets + "/skeletons");
  EXPECT_GT(count, 80);
  std::vector<std::string> names = {"rating_miss", "rating_good", "rating_perfect", "icon_gold", "icon_life",
                                    "count_three", "count_two",   "count_one",      "count_go",  "star_on",
                                    "star_off",    "toggle_on",   "toggle_off",     "wheel",     "wheel_pointer",
                                    "bg_menu",     "panel",       "progress_fill"};
  for (int lane = 0; lane < 4; ++lane) {
    std::string l = art::LaneName(lane);
    for (const char* kind : {"arrow_", "arrow_target_", "lane_button_", "hit_effect_", "hold_body_"})
      names.push_back(kind + l);
  }
  for (int g = 1; g <= 6; ++g) names.push_back("grade_" + std::to_string(g));
  for (int w = 0; w < 17; ++w) names.push_back("week_cover_" + std::to_string(w));
  for (int s = 0; s < 6; ++s) names.push_back("bg_stage_" + std::to_string(s));
  for (const std::string& n : names) {
    const Sprite* s = renderer.atlas().Find(n);
    ASSERT_NE(s, nullptr) << n;
    EXPECT_GT(s->nativeSize().x, 0) << n;
    EXPECT_NE(renderer.atlas().Texture(*s), nullptr) << n;  // drawn on first use
  }
  // One avatar per character of the catalogue.
  EXPECT_NE(renderer.atlas().Find("avatar_dottie"), nullptr);
}

TEST_F(GameArtTest, APictureFileReplacesTheDrawnOne) {
  fs::path art = dir / "art";
  fs::create_directories(art);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 12, 34, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 20, 30, 255));
  ASSERT_EQ(IMG_SavePNG(s, (art / "icon_gold.png").string().c_str()), 0);
  SDL_FreeSurface(s);
  art::BuildGameArt(renderer, art.string(), (dir / "no-characters.json").string(), (dir / "none").string());
  const Sprite* gold = renderer.atlas().Find("icon_gold");
  ASSERT_NE(gold, nullptr);
  EXPECT_EQ(gold->nativeSize(), Vec2(12, 34));
  EXPECT_NE(renderer.atlas().Find("icon_life"), nullptr);  // the rest stays drawn
}

TEST(GalleryCommand, WritesEveryPictureAndExitsZero) {
  fs::path out = fs::temp_directory_path() / ("lanebeat_gallery_" + std::to_string(::getpid()));
  std::string cmd = std::string("SDL_VIDEODRIVER=dummy \"") + LANEBEAT_EXE + "\" gallery \"" + out.string() + "\" > /dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_TRUE(fs::exists(out / "art" / "rating_perfect.png"));
  EXPECT_TRUE(fs::exists(out / "art" / "wheel.png"));
  EXPECT_TRUE(fs::exists(out / "art_sheet_0.png"));
  fs::remove_all(out);
  std::string bad = std::string("\"") + LANEBEAT_EXE + "\" gallery > /dev/null 2>&1";
  EXPECT_NE(std::system(bad.c_str()), 0);
}

}  // namespace
