// The menu loops come from the disk cache on a returning player's start-up: the same samples the synthesiser
// makes, written on the first run; an entry of another key (the synthesis changed) or a damaged one is made
// afresh and stored again.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/MenuMusic.h"
#include "engine/platform/DiskCache.h"

namespace fs = std::filesystem;

namespace {

class MenuMusicCache : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("lanebeat-menu-cache-" + std::to_string(::getpid()));
  fs::path entry = dir / "menu_music_1.cache";
  void SetUp() override {
    fs::remove_all(dir);
    engine::cache::SetFolder(dir.string());
  }
  void TearDown() override {
    engine::cache::SetFolder("");
    fs::remove_all(dir);
  }
  static std::vector<float> Load() {
    auto clip = audio::MakeMenuTrack(1);
    clip->LoadAudioData();
    clip->WaitForLoad();
    EXPECT_TRUE(clip->ready());
    return clip->samples();
  }
};

TEST_F(MenuMusicCache, TheCachedLoopIsTheSynthesisedOneAndBadEntriesAreMadeAgain) {
  const std::vector<float> synthesised = audio::RenderMenuTrack(1);
  ASSERT_FALSE(fs::exists(entry));
  EXPECT_EQ(Load(), synthesised);
  ASSERT_TRUE(fs::exists(entry)) << "the first load keeps the loop";

  // Read back, not made again: an entry that holds other samples under the right key is what comes back.
  std::vector<float> marked = synthesised;
  marked[100] = 0.5f;
  ASSERT_TRUE(engine::cache::Write("menu_music_1", audio::MenuTrackCacheKey(1),
                                   std::string(reinterpret_cast<const char*>(marked.data()), marked.size() * sizeof(float))));
  EXPECT_EQ(Load()[100], 0.5f);

  // Made by another version of the synthesis (another key): synthesised again and stored over it.
  ASSERT_TRUE(engine::cache::Write("menu_music_1", audio::MenuTrackCacheKey(1) ^ 1, "old loop"));
  EXPECT_EQ(Load(), synthesised);
  std::string bytes;
  EXPECT_TRUE(engine::cache::Read("menu_music_1", audio::MenuTrackCacheKey(1), bytes));

  // Damaged on disk: ignored, synthesised, stored whole again.
  fs::resize_file(entry, fs::file_size(entry) / 2);
  EXPECT_EQ(Load(), synthesised);
  EXPECT_TRUE(engine::cache::Read("menu_music_1", audio::MenuTrackCacheKey(1), bytes));
  EXPECT_EQ(bytes.size(), synthesised.size() * sizeof(float));
  EXPECT_NE(audio::MenuTrackCacheKey(0), audio::MenuTrackCacheKey(1));
}

}  // namespace
