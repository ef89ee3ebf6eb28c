/*
 * Drives audio sources frame by frame and checks their position, their state and the samples that
 * leave the mixer. Sound runs at 48000 frames a second in interleaved stereo, so one engine frame
 * of 1/60 s moves a playing source by 800 sample frames, and sample i of the left channel sits at
 * index 2 × i. Tests either step the engine with Frames or call Mix on the shared mixer to look at
 * single blocks. Clips made by a generator get their data later than their length, so the tests
 * wait for the load before they read samples.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "AudioTestFixture.h"
#include "engine/audio/Mixer.h"

using engine::AudioClip;

TEST_F(AudioTest, PositionFollowsRealTimeOfFramesSampleExactly) {
  auto* source = NewSource();
  source->SetClip(Constant(0.1f, 10));
  source->Play();
  Frames(60);
  EXPECT_EQ(source->timeSamples(), 48000);
  EXPECT_DOUBLE_EQ(source->time(), 1.0);
  // A frame rate that does not divide 48000 still lands on the rounded total, not on a drifting sum.
  Frames(7, 1.0f / 144.0f);
  // Seven frames of 1/144 s come to 2333.3 samples and round to 2333. Rounding each frame's 333.3
  // by itself would give 7 × 333 = 2331.
  EXPECT_EQ(source->timeSamples(), 48000 + std::llround(7.0 * double(1.0f / 144.0f) * 48000));
}

TEST_F(AudioTest, PauseKeepsPositionPlayContinuesStopRewinds) {
  auto* source = NewSource();
  source->SetClip(Constant(0.1f, 10));
  source->Play();
  Frames(30);
  source->Pause();
  Frames(30);
  EXPECT_FALSE(source->isPlaying());
  // 30 frames × 800 is 24000; the 30 paused frames add nothing.
  EXPECT_EQ(source->timeSamples(), 24000);
  source->Play();
  Frames(30);
  EXPECT_EQ(source->timeSamples(), 48000);
  source->Pause();
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  EXPECT_EQ(source->timeSamples(), 0);
  source->Play();
  Frames(1);
  // Play after Stop begins at the start of the clip, so one frame gives exactly 800.
  EXPECT_EQ(source->timeSamples(), 800);
}

TEST_F(AudioTest, SettingAClipStopsTheSource) {
  auto* source = NewSource();
  source->SetClip(Constant(0.1f, 10));
  source->Play();
  Frames(10);
  source->SetClip(Constant(0.2f, 10));
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->timeSamples(), 0);
}

TEST_F(AudioTest, PlayWithoutClipDoesNothing) {
  auto* source = NewSource();
  source->Play();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, ClipEndStopsUnlessLooping) {
  auto* once = NewSource();
  auto* looped = NewSource();
  once->SetClip(Constant(0.1f, 0.5));
  looped->SetClip(Constant(0.1f, 0.5));
  looped->SetLoop(true);
  once->Play();
  looped->Play();
  Frames(45);  // 0.75 s
  EXPECT_FALSE(once->isPlaying());
  // A clip that runs out also rewinds, just as Stop does.
  EXPECT_EQ(once->timeSamples(), 0);
  EXPECT_TRUE(looped->isPlaying());
  // 0.75 s in a clip of 0.5 s is 0.25 s into the second round, or 12000 samples.
  EXPECT_EQ(looped->timeSamples(), 12000);
}

TEST_F(AudioTest, VolumeIsClampedToUnitRange) {
  // NaN is a case of its own because comparisons with it are false, so it can slip through a plain
  // range check; it must come out as silence.
  struct Case {
    float in, out;
  } cases[] = {{-0.5f, 0.f}, {0.f, 0.f}, {0.3f, 0.3f}, {1.f, 1.f}, {2.5f, 1.f}, {NAN, 0.f}};
  auto* source = NewSource();
  for (const Case& c : cases) {
    source->SetVolume(c.in);
    EXPECT_FLOAT_EQ(source->volume(), c.out) << "set " << c.in;
  }
}

TEST_F(AudioTest, OneShotsLayerOverTheClipAtTheSourceVolume) {
  auto* source = NewSource();
  source->SetClip(Constant(0.2f, 10));
  source->SetVolume(0.5f);
  source->Play();
  source->PlayOneShot(Constant(0.4f, 1));
  source->PlayOneShot(Constant(0.4f, 1));
  EXPECT_EQ(source->oneShotCount(), 2);
  Frames(1);
  float recent[engine::Mixer::kSpectrumWindow];
  engine::Mixer::Instance().RecentOutput(recent);
  // The source's volume scales clip and shots alike: 0.5 × (0.2 + 0.4 + 0.4) = 0.5.
  EXPECT_NEAR(recent[engine::Mixer::kSpectrumWindow - 1], 0.5f * (0.2f + 0.4f + 0.4f), 1e-6);
  Frames(60);
  // After 61 frames, a little over 1 s, both shots of 1 s have run out and are no longer counted.
  EXPECT_EQ(source->oneShotCount(), 0);
  // The clip itself was not disturbed by the shots.
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->timeSamples(), 61 * 800);
}

TEST_F(AudioTest, GeneratedClipIsMadeOffThreadAndHoldsTheSourceUntilReady) {
  // The generator spins until this is set, which keeps the clip unready for as long as the test
  // wants. The lambda refers to these locals, so they must outlive the load.
  std::atomic<bool> release{false};
  std::thread::id maker;
  auto clip = AudioClip::FromGenerator("made", 48000, [&] {
    maker = std::this_thread::get_id();
    while (!release) std::this_thread::yield();
    return std::vector<float>(48000 * 2, 0.25f);
  });
  // The length comes from the announced 48000 frames and is known before any sample exists.
  EXPECT_DOUBLE_EQ(clip->length(), 1.0);
  EXPECT_FALSE(clip->ready());
  EXPECT_FALSE(clip->LoadAudioData());
  auto* source = NewSource();
  source->SetClip(clip);
  source->Play();
  Frames(5);
  EXPECT_EQ(source->timeSamples(), 0) << "a clip without data must not run its position";
  release = true;
  // Besides the data, this waits for the write to maker, which is a plain variable set on the
  // other thread and must not be read earlier.
  clip->WaitForLoad();
  EXPECT_TRUE(clip->LoadAudioData());
  EXPECT_NE(maker, std::this_thread::get_id());
  Frames(5);
  // The five frames spent waiting do not count: the position starts from the moment the data is
  // there, 5 × 800.
  EXPECT_EQ(source->timeSamples(), 4000);
}

TEST_F(AudioTest, GeneratorOfWrongSizeIsFittedToTheAnnouncedLength) {
  auto clip = AudioClip::FromGenerator("short", 1000, [] { return std::vector<float>(10, 1.f); });
  clip->LoadAudioData();
  clip->WaitForLoad();
  ASSERT_TRUE(clip->ready());
  // 1000 announced frames need 2000 floats in stereo. The generator gave 10, so indexes 0 to 9
  // keep its values and silence fills the rest.
  ASSERT_EQ(clip->samples().size(), 2000u);
  EXPECT_EQ(clip->samples()[9], 1.f);
  EXPECT_EQ(clip->samples()[10], 0.f);
}

TEST_F(AudioTest, MixIsClampedToFullScale) {
  auto* a = NewSource();
  auto* b = NewSource();
  a->SetClip(Constant(0.8f, 1));
  b->SetClip(Constant(0.8f, 1));
  a->Play();
  b->Play();
  Frames(1);
  float recent[engine::Mixer::kSpectrumWindow];
  engine::Mixer::Instance().RecentOutput(recent);
  // The two sources add up to 1.6, which is cut to 1.
  EXPECT_FLOAT_EQ(recent[engine::Mixer::kSpectrumWindow - 1], 1.f);
}

TEST_F(AudioTest, DisablingTheObjectStopsItsSource) {
  auto* source = NewSource();
  source->SetClip(Constant(0.1f, 10));
  source->Play();
  Frames(3);
  source->object().SetActive(false);
  EXPECT_FALSE(source->isPlaying());
}

TEST(AudioDevice, HeadlessRunsUseTheNullDeviceAndMakeClipDataInline) {
  engine::Engine engine;  // the choice is the run's
  EXPECT_NE(dynamic_cast<engine::NullAudioDevice*>(engine::MakeAudioDevice(true).get()), nullptr);
  EXPECT_TRUE(AudioClip::loadInline());
  std::thread::id maker;
  auto clip = AudioClip::FromGenerator("inline", 10, [&] {
    maker = std::this_thread::get_id();
    return std::vector<float>(20, 0.5f);
  });
  // With inline loading the generator runs inside this call, on the calling thread, so no wait is
  // needed and headless runs do not depend on thread timing.
  EXPECT_TRUE(clip->LoadAudioData()) << "ready on the first request";
  EXPECT_EQ(maker, std::this_thread::get_id());
  AudioClip::SetLoadInline(false);
}

TEST(AudioDevice, DesktopRunsOpenSdl) {
  // ctest runs with SDL's dummy audio driver, which always opens.
  auto device = engine::MakeAudioDevice(false, engine::AudioDeviceConfig{48000, 256});
  EXPECT_NE(dynamic_cast<engine::SdlAudioDevice*>(device.get()), nullptr);
  device->Close();
}

TEST_F(AudioTest, AOneShotAtAnOutputFrameStartsOnThatSampleOrAtOnceWhenItIsPast) {
  auto* source = NewSource();
  source->SetVolume(0.5f);
  engine::Mixer& mixer = engine::Mixer::Instance();
  struct Case {
    // framesMixed() is the number of the next block's first frame, so adding this to it gives the
    // frame on which the shot is due.
    int64_t ahead;  // frames after the next block's first frame (negative: already mixed)
    int firstSound;  // where in the block the shot starts
  };
  const Case cases[] = {{0, 0}, {1, 1}, {300, 300}, {511, 511}, {-40, 0}};
  std::vector<float> out(512 * 2);
  for (const Case& c : cases) {
    SCOPED_TRACE("ahead " + std::to_string(c.ahead));
    source->PlayOneShotAt(Constant(0.4f, 0.5), 1.f, mixer.framesMixed() + c.ahead);
    mixer.Mix(out.data(), 512);
    int first = -1;
    // Looks at the left channel only and ends at the first sample that is not zero; first stays -1
    // if the block is silent.
    for (int i = 0; i < 512 && first < 0; ++i) {
      if (out[size_t(i) * 2] != 0) first = i;
    }
    EXPECT_EQ(first, c.firstSound);
    EXPECT_FLOAT_EQ(out[size_t(c.firstSound) * 2], 0.5f * 0.4f);
    // The shot lasts 0.5 s, far longer than a block, so without this it would sound from the first
    // sample of the next case.
    source->Stop();
  }
  // One further out than a block waits through it untouched.
  source->PlayOneShotAt(Constant(0.4f, 0.5), 1.f, mixer.framesMixed() + 512 + 7);
  mixer.Mix(out.data(), 512);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0; }));
  mixer.Mix(out.data(), 512);
  EXPECT_EQ(out[6 * 2], 0);
  // The shot was due 512 + 7 frames ahead: the first block passes in silence, and in the second,
  // frame 6 is still zero and frame 7 carries 0.5 × 0.4.
  EXPECT_FLOAT_EQ(out[7 * 2], 0.2f);
}

TEST_F(AudioTest, ASixteenBitClipPlaysAsItsFloatOriginalSampleForSample) {
  // A ramp over the whole range, different on the two channels.
  std::vector<float> ramp(3000 * 2);
  // The first factor climbs from -1 to 1 in steps of 0.001. Odd indexes, the right channel, are
  // also scaled by -0.7, so swapped channels would show up as differences.
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = float(int(i % 2001) - 1000) / 1000.f * (i % 2 ? -0.7f : 1.f);
  std::vector<int16_t> pcm;
  for (float v : ramp) pcm.push_back(AudioClip::ToPcm16(v));
  // The generator gets its own copy of the samples, as it may run on another thread while the test
  // keeps the original to compare with.
  auto clip16 = AudioClip::FromGenerator16("pcm", 3000, [pcm] { return pcm; });
  clip16->LoadAudioData();
  clip16->WaitForLoad();
  ASSERT_TRUE(clip16->ready());
  ASSERT_TRUE(clip16->holds16());
  ASSERT_EQ(clip16->samples16(), pcm);
  engine::Mixer& mixer = engine::Mixer::Instance();
  auto* source = NewSource();
  source->SetVolume(0.5f);
  // As the playing clip (from a position inside it) and as a one-shot, the 16-bit clip gives what the float one
  // gives, within half a 16-bit step at this volume, on the same frames.
  for (const bool oneShot : {false, true}) {
    SCOPED_TRACE(oneShot ? "one-shot" : "clip");
    std::vector<float> heard[2];
    int index = 0;
    // The float clip goes first, so heard[0] is the reference and heard[1] the 16-bit result.
    for (const auto& clip : {AudioClip::FromSamples("float", ramp), clip16}) {
      if (oneShot) {
        source->PlayOneShot(clip, 1.f);
      } else {
        source->SetClip(clip);
        // 0.01 s is frame 480. The 1024 frames mixed from there end at 1504, inside the clip's
        // 3000, so neither clip runs out.
        source->SetTime(0.01);
        source->Play();
      }
      std::vector<float>& out = heard[index++];
      out.resize(1024 * 2);
      mixer.Mix(out.data(), 512);
      // 512 stereo frames fill 1024 floats, so the second block follows directly on the first. Two
      // blocks also check that the position carries over between calls.
      mixer.Mix(out.data() + 1024, 512);
      source->Stop();
      source->SetClip(nullptr);
    }
    ASSERT_EQ(heard[0].size(), heard[1].size());
    int differing = 0;
    for (size_t i = 0; i < heard[0].size(); ++i) {
      // Rounding to 16 bits is off by at most half a step, and the volume of 0.5 halves that
      // again. 0.51 in place of 0.5 leaves a little room for float rounding.
      if (std::abs(heard[0][i] - heard[1][i]) > 0.5f * AudioClip::kPcm16Scale * 0.51f) ++differing;
    }
    EXPECT_EQ(differing, 0);
    // Two silent buffers would agree as well, so about half of the 2048 samples must be clearly
    // audible.
    EXPECT_GT(std::count_if(heard[1].begin(), heard[1].end(), [](float v) { return std::abs(v) > 0.1f; }), 1000);
  }
}
