/*
 * Runs the program's render-song command as a child process and judges it by its exit status and
 * the WAV it leaves behind. The first test renders one song twice under different spellings of the
 * arguments, compares the files, then decodes one and checks its length and loudness against the
 * chart in the built catalogue. The second passes bad arguments and expects a failure without a
 * file. Both work in the same temporary folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "audio/SongMusic.h"
#include "content/ContentLoad.h"
#include "content/MusicNotes.h"
#include "engine/audio/Decoders.h"

namespace fs = std::filesystem;

namespace {

// std::system returns a wait status rather than the plain exit code, so callers compare it only
// with zero, which means success.
int RunLanebeat(const std::string& args) { return std::system((std::string(LANEBEAT_EXE) + " " + args + " >/dev/null 2>&1").c_str()); }

std::vector<char> Bytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

}  // namespace

TEST(RenderSongCommand, HardSongRendersIdenticallyAtChartLengthPlusEndingAndIsNotSilent) {
  const fs::path dir = fs::temp_directory_path() / "lanebeat_render_song";
  fs::create_directories(dir);
  ASSERT_EQ(RunLanebeat("audio render-song CopperSkies hard " + (dir / "a.wav").string()), 0);
  // The number 1 and the capitals must select the same song and difficulty as the names above.
  ASSERT_EQ(RunLanebeat("audio render-song 1 HARD " + (dir / "b.wav").string()), 0);
  const std::vector<char> a = Bytes(dir / "a.wav"), b = Bytes(dir / "b.wav");
  EXPECT_EQ(a, b);

  content::LoadResult loaded = content::LoadCatalogue(content::DefaultContentDir());
  ASSERT_TRUE(loaded.ok());
  const SongConfig& song = *std::find_if(loaded.catalogue.Songs.begin(), loaded.catalogue.Songs.end(),
                                         [](const SongConfig& s) { return s.ID == KEZ_Song::CopperSkies; });
  ASSERT_TRUE(song.Music.empty()) << "this check is about a synthesised song";
  const content::Song& chart = song.Datas[size_t(Difficult::HARD)].SongData.song;
  const double expectedSeconds = content::MusicLengthSeconds(chart) + audio::SongEndingSeconds(chart.bpm);
  std::string error;
  std::vector<float> samples;
  ASSERT_TRUE(engine::audio::DecodeWav((dir / "a.wav").string(), samples, error)) << error;
  // Two floats make one stereo frame. The tolerance of one frame leaves room for rounding the
  // length to whole frames.
  EXPECT_NEAR(double(samples.size() / 2) / 48000, expectedSeconds, 1.0 / 48000);
  double energy = 0;
  // The root mean square covers the whole song, so a single loud click in a silent file would not
  // pass.
  for (float s : samples) energy += double(s) * s;
  EXPECT_GT(std::sqrt(energy / double(samples.size())), 0.03) << "the render is (nearly) silent";
}

TEST(RenderSongCommand, BadArgumentsFailWithoutWriting) {
  const fs::path out = fs::temp_directory_path() / "lanebeat_render_song" / "never.wav";
  // A file left by an earlier run would make the final existence check fail.
  fs::remove(out);
  EXPECT_NE(RunLanebeat("audio render-song NoSuchSong hard " + out.string()), 0);
  EXPECT_NE(RunLanebeat("audio render-song CopperSkies extreme " + out.string()), 0);
  EXPECT_NE(RunLanebeat("audio render-song CopperSkies"), 0);
  EXPECT_FALSE(fs::exists(out));
}
