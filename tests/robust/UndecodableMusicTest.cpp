// A song whose music file cannot be decoded — missing, not audio, or with a header that reads but samples that
// do not — plays its synthesised music instead, and the log says which song and file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/SongMusic.h"
#include "core/LogCapture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Decoders.h"

namespace fs = std::filesystem;

namespace {

void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xff));
}
void Put16(std::string& s, uint16_t v) {
  s.push_back(char(v & 0xff));
  s.push_back(char(v >> 8));
}

// A WAV whose header reads (so its length is known up front) but whose samples are in an encoding the decoder
// does not take (MPEG audio inside WAV, format code 0x55).
std::string WavOfUnknownEncoding(uint32_t seconds) {
  const uint32_t dataBytes = 48000 * 4 * seconds;
  std::string s = "RIFF";
  Put32(s, 36 + dataBytes);
  s += "WAVEfmt ";
  Put32(s, 16);
  Put16(s, 0x55);
  Put16(s, 2);
  Put32(s, 48000);
  Put32(s, 48000 * 4);
  Put16(s, 4);
  Put16(s, 16);
  s += "data";
  Put32(s, dataBytes);
  for (uint32_t i = 0; i < dataBytes; ++i) s.push_back(char((i * 2654435761u) >> 24));
  return s;
}

content::Song ShortChart() {
  content::Song chart;
  chart.bpm = 120;
  content::Notes& section = chart.notes.emplace_back();
  section.mustHitSection = true;
  for (int i = 0; i < 4; ++i) section.sectionData.push_back({0.5f + 0.5f * float(i), i % 4, 0.f});
  return chart;
}

SongConfig SongWithMusic(const std::string& music) {
  SongConfig song;
  song.ID = KEZ_Song(1);
  song.Music = music;
  for (Difficult d : {Difficult::EASY, Difficult::NORMAL, Difficult::HARD}) {
    SongDiff& diff = song.Datas.emplace_back();
    diff.Diff = d;
    diff.SongData.song = ShortChart();
  }
  return song;
}

const std::vector<float>& Loaded(engine::AudioClip& clip) {
  clip.LoadAudioData();
  clip.WaitForLoad();
  EXPECT_EQ(clip.loadState(), engine::AudioClip::LoadState::Loaded) << clip.name();
  return clip.samples();
}

// What a clip plays, as 16-bit samples: a synthesised song is held so, any other clip is quantised as a 16-bit
// WAV would store it.
std::vector<int16_t> Loaded16(engine::AudioClip& clip) {
  if (!clip.holds16()) {
    std::vector<int16_t> pcm;
    for (float v : Loaded(clip)) pcm.push_back(engine::AudioClip::ToPcm16(v));
    return pcm;
  }
  clip.LoadAudioData();
  clip.WaitForLoad();
  EXPECT_EQ(clip.loadState(), engine::AudioClip::LoadState::Loaded) << clip.name();
  return clip.samples16();
}

class UndecodableMusic : public ::testing::Test {
 protected:
  fs::path assets = fs::temp_directory_path() / ("lanebeat-music-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
  UndecodableMusic() { fs::create_directories(assets / "music"); }
  ~UndecodableMusic() override { fs::remove_all(assets); }
  void Write(const std::string& file, const std::string& bytes) {
    std::ofstream(assets / file, std::ios::binary) << bytes;
  }
};

}  // namespace

TEST_F(UndecodableMusic, SongPlaysItsSynthesisedMusicAndTheLogNamesTheFile) {
  Write("music/notes.ogg", "these are not the notes you are looking for");
  Write("music/cut.ogg", std::string("OggS") + std::string(300, '\x01'));
  Write("music/mpeg.wav", WavOfUnknownEncoding(3));
  // What the game would synthesise for the chart, made directly.
  auto reference = audio::MakeSongClip("reference", audio::ScoreFromChart(ShortChart()));
  const std::vector<int16_t> synthesised = Loaded16(*reference);
  ASSERT_FALSE(synthesised.empty());

  for (const char* music : {"music/missing.ogg", "music/notes.ogg", "music/cut.ogg", "music/mpeg.wav"}) {
    SCOPED_TRACE(music);
    LogCapture log;
    auto clip = audio::SongMusicClip(SongWithMusic(music), Difficult::NORMAL, assets.string());
    ASSERT_NE(clip, nullptr);
    const std::vector<int16_t> samples = Loaded16(*clip);
    ASSERT_FALSE(samples.empty());
    const size_t common = std::min(samples.size(), synthesised.size());
    EXPECT_TRUE(std::equal(samples.begin(), samples.begin() + std::ptrdiff_t(common), synthesised.begin()))
        << "the song plays the music synthesised from its chart";
    int lines = 0;
    for (const auto& line : log.lines) {
      if (line.level == engine::log::Level::Error && line.text.find(music) != std::string::npos &&
          line.text.find("song 1") != std::string::npos && line.text.find("synthesised") != std::string::npos)
        ++lines;
    }
    EXPECT_EQ(lines, 1) << "one line naming the song and the file";
  }
}

TEST_F(UndecodableMusic, ADecodableFileIsPlayedAsItIs) {
  std::vector<float> tone(48000 * 2);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(float(i / 2) * 0.05f);
  std::string error;
  ASSERT_TRUE(engine::audio::WriteWav16((assets / "music/tone.wav").string(), tone, error)) << error;
  LogCapture log;
  auto clip = audio::SongMusicClip(SongWithMusic("music/tone.wav"), Difficult::NORMAL, assets.string());
  ASSERT_NE(clip, nullptr);
  const std::vector<float>& samples = Loaded(*clip);
  ASSERT_EQ(samples.size(), tone.size());
  for (size_t i = 0; i < tone.size(); i += 997) ASSERT_NEAR(samples[i], tone[i], 1e-3) << i;
  for (const auto& line : log.lines) EXPECT_NE(line.level, engine::log::Level::Error) << line.text;
}
