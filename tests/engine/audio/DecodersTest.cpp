/*
 * Round-trips audio through the WAV writer and the decoders, by direct calls and through an
 * AudioClip, and checks how unreadable input is reported. The file tests share one temp directory
 * under fixed names, while the resampling test works in memory. Samples are interleaved stereo, so
 * a frame count is half the float count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Decoders.h"

namespace fs = std::filesystem;
using namespace engine::audio;

namespace {
fs::path TempPath(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / "lanebeat_decoders";
  fs::create_directories(dir);
  return dir / name;
}
}  // namespace

TEST(Decoders, WavWrittenIsReadBackWithItsLength) {
  std::vector<float> stereo(4800 * 2);
  for (size_t i = 0; i < stereo.size(); ++i) stereo[i] = float(std::sin(double(i) * 0.01)) * 0.5f;
  const std::string path = TempPath("round.wav").string();
  std::string error;
  ASSERT_TRUE(WriteWav16(path, stereo, error)) << error;
  EXPECT_EQ(ProbeFrames(path, error), 4800);
  std::vector<float> back;
  ASSERT_TRUE(DecodeFile(path, back, error)) << error;
  ASSERT_EQ(back.size(), stereo.size());
  // The odd step of 97 lands on left and right samples in turn. The tolerance is about two steps
  // of 16-bit audio (2 / 32768).
  for (size_t i = 0; i < stereo.size(); i += 97) EXPECT_NEAR(back[i], stereo[i], 1.0 / 16000) << i;
}

TEST(Decoders, FileClipDecodesOnLoadRequest) {
  const std::string path = TempPath("clip.wav").string();
  std::string error;
  ASSERT_TRUE(WriteWav16(path, std::vector<float>(96000 * 2, 0.25f), error));
  auto clip = engine::AudioClip::FromFile(path, &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_DOUBLE_EQ(clip->length(), 2.0);
  EXPECT_FALSE(clip->ready());
  // The clip's length is known before any decoding: 96000 frames at 48 kHz give 2.0 s. Samples are
  // read only after the wait, once the load has finished.
  clip->LoadAudioData();
  clip->WaitForLoad();
  EXPECT_TRUE(clip->LoadAudioData());
  EXPECT_NEAR(clip->samples()[1000], 0.25f, 1e-4);
}

TEST(Decoders, BadFilesGiveAnErrorNamingTheFile) {
  const std::string junk = TempPath("junk.ogg").string();
  std::ofstream(junk) << "this is not audio";
  const std::string fakeOgg = TempPath("fake.ogg").string();
  std::ofstream(fakeOgg) << "OggS but nothing after";
  for (const std::string& path : {junk, fakeOgg, TempPath("missing.wav").string()}) {
    std::string error;
    EXPECT_EQ(engine::AudioClip::FromFile(path, &error), nullptr) << path;
    EXPECT_NE(error.find(path), std::string::npos) << error;
  }
}

TEST(Decoders, ResamplingToTheMixRateKeepsDurationAndFillsBothChannels) {
  std::vector<float> mono(22050, 0.5f);
  auto out = ToMixFormat(mono.data(), 22050, 1, 22050);
  // One second of mono, 22050 frames, becomes 48000 stereo frames; out[1] is the first frame's
  // right sample.
  EXPECT_EQ(out.size(), 48000u * 2);
  EXPECT_FLOAT_EQ(out[1], 0.5f);
}
