/*
 * Checks that the game's pictures reach the renderer's atlas, whether drawn by code or loaded from
 * a PNG, and that painted ones come back from the disk cache. The fixture tests call
 * art::BuildGameArt on a small headless renderer, then look sprites up by name. The cache test
 * rewrites or damages one entry between builds, so its steps depend on their order. The last test
 * runs the game's executable and judges its exit status and files.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/DiskCache.h"
#include "engine/render/RenderTestFixture.h"
#include "scenes/art/GameArt.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class GameArtTest : public RenderTest {
 protected:
  // The process id keeps test processes that run at once out of each other's folders. Tests within
  // one process share the name, as each removes the folder before the next creates it.
  fs::path dir = fs::temp_directory_path() / ("lanebeat_art_" + std::to_string(::getpid()));
  GameArtTest() { fs::create_directories(dir); }
  ~GameArtTest() override { fs::remove_all(dir); }
};

TEST_F(GameArtTest, EveryPictureTheGameAsksForIsDrawn) {
  std::string assets = LANEBEAT_SOURCE_DIR "/assets";
  // The picture folder `none` is never created, so no file can stand in for a drawn picture here.
  int count = art::BuildGameArt(renderer, (dir / "none").string(), assets + "/catalogue/characters.json",
                                 assets + "/skeletons");
  // The names below come to 67: 18 listed, 20 for the lanes (4 lanes by 5 kinds), 6 grades, 17
  // week covers and 6 stages. The count asks for more pictures than that list holds.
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

// The pixels of a picture's texture, copied as they are (alpha too) into the frame and read back.
std::vector<Uint32> PicturePixels(Renderer& renderer, const Sprite& sprite) {
  SDL_Texture* texture = renderer.atlas().Texture(sprite);
  EXPECT_NE(texture, nullptr);
  if (!texture) return {};
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(texture, &blend);
  // Without blending the copy overwrites the frame, alpha included; otherwise half-clear pixels
  // would mix with what the frame held before. The atlas keeps using this texture, so its former
  // mode is put back after the copy.
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  const SDL_Rect to{0, 0, sprite.region.w, sprite.region.h};
  SDL_RenderCopy(renderer.sdl(), texture, &sprite.region, &to);
  SDL_SetTextureBlendMode(texture, blend);
  SDL_Surface* s = renderer.ReadPixels(to);
  EXPECT_NE(s, nullptr);
  if (!s) return {};
  std::vector<Uint32> pixels;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const char*>(s->pixels) + y * s->pitch);
    pixels.insert(pixels.end(), row, row + s->w);
  }
  SDL_FreeSurface(s);
  return pixels;
}

// Takes the 8 bytes at offset 8 of the entry file as the key, in the machine's own byte order. A
// missing file leaves the buffer zeroed and gives 0.
uint64_t KeyOfEntry(const fs::path& entry) {
  std::ifstream in(entry, std::ios::binary);
  char head[16] = {};
  in.read(head, sizeof head);
  uint64_t key = 0;
  std::memcpy(&key, head + 8, sizeof key);
  return key;
}

TEST_F(GameArtTest, PicturesComeBackFromTheDiskCacheAndBadEntriesArePaintedAgain) {
  const std::string assets = LANEBEAT_SOURCE_DIR "/assets";
  const fs::path folder = dir / "cache", entry = folder / "art_badge.cache";
  cache::SetFolder(folder.string());
  // The cache folder outlives a test, so it is unset on every way out, also when an ASSERT returns
  // early, and before the fixture removes the folder.
  struct Unset {
    ~Unset() { cache::SetFolder(""); }
  } unset;
  auto badge = [&] {
    // With the atlas emptied, the badge has to come from the cache entry or be painted; a sprite
    // left from the previous build cannot answer for it.
    renderer.atlas().Clear();
    art::BuildGameArt(renderer, (dir / "none").string(), assets + "/catalogue/characters.json", assets + "/skeletons");
    const Sprite* s = renderer.atlas().Find("badge");
    EXPECT_NE(s, nullptr);
    return s ? PicturePixels(renderer, *s) : std::vector<Uint32>{};
  };
  const std::vector<Uint32> painted = badge();
  ASSERT_EQ(painted.size(), 64u * 64u);
  ASSERT_TRUE(fs::exists(entry)) << "a painted picture is kept";
  const uint64_t key = KeyOfEntry(entry);
  EXPECT_EQ(badge(), painted) << "read back, the same pixels";

  // Read back and not painted: an entry holding other pixels under the right key is what shows.
  std::string bytes;
  ASSERT_TRUE(cache::Read("art_badge", key, bytes));
  // Pixel (32, 32) of the 64-pixel-wide badge: 12 bytes precede the pixels, then come 32 * 64 + 32
  // = 2080 pixels of 4 bytes, so the offset is 12 + 8320 = 8332.
  const size_t middle = 12 + (32 * 64 + 32) * 4;
  ASSERT_GT(bytes.size(), middle + 4);
  const Uint32 red = 0xffff0000u;  // ARGB
  std::memcpy(bytes.data() + middle, &red, sizeof red);
  ASSERT_TRUE(cache::Write("art_badge", key, bytes));
  const std::vector<Uint32> marked = badge();
  ASSERT_EQ(marked.size(), painted.size());
  EXPECT_EQ(marked[32 * 64 + 32], red);

  // Kept by other drawing code (another key): painted again and kept anew.
  ASSERT_TRUE(cache::Write("art_badge", key ^ 1, bytes));
  EXPECT_EQ(badge(), painted);
  EXPECT_EQ(KeyOfEntry(entry), key);

  // Damaged on disk (cut short, or bytes changed): ignored, painted again, kept whole again.
  fs::resize_file(entry, fs::file_size(entry) / 2);
  EXPECT_EQ(badge(), painted);
  EXPECT_TRUE(cache::Read("art_badge", key, bytes));
  {
    std::fstream f(entry, std::ios::in | std::ios::out | std::ios::binary);
    // One byte is overwritten and the length stays the same, so the file size alone cannot reveal
    // this damage.
    f.seekp(std::streamoff(fs::file_size(entry) - 7));
    f.put('\x5a');
  }
  EXPECT_EQ(badge(), painted);
  EXPECT_TRUE(cache::Read("art_badge", key, bytes));
}

TEST(GalleryCommand, WritesEveryPictureAndExitsZero) {
  fs::path out = fs::temp_directory_path() / ("lanebeat_gallery_" + std::to_string(::getpid()));
  // The dummy video driver lets the command run without a display.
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
