#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "audio/SongMusic.h"
#include "audio/SongSynth.h"
#include "content/NoteTiming.h"
#include "engine/audio/FrequencyAnalysis.h"

using audio::NoteVoice;
using audio::SongScore;

namespace {

constexpr int kRate = 48000;

// A chart whose notes reach the target line at the given music times, released at their timeStart.
struct ChartNote {
  int32_t pos;
  double musicSeconds;
  float holdMs;
};

content::Song ChartOf(const std::vector<ChartNote>& notes, float bpm, float speed, float noteDelay) {
  content::Song song;
  song.bpm = bpm;
  song.speed = speed;
  song.noteDelay = noteDelay;
  content::Notes section;
  section.mustHitSection = true;
  section.lengthInSteps = 16;
  for (const ChartNote& n : notes)
    section.sectionData.push_back({float(content::TimeStartFor(n.musicSeconds, noteDelay, speed)), n.pos, n.holdMs});
  song.notes.push_back(section);
  return song;
}

double Peak(const std::vector<float>& s, double from, double to) {
  double p = 0;
  for (int64_t i = int64_t(from * kRate) * 2; i < int64_t(to * kRate) * 2 && i < int64_t(s.size()); ++i)
    p = std::max(p, double(std::abs(s[size_t(i)])));
  return p;
}

// First frame at or after `from` where the signal leaves silence.
int64_t Onset(const std::vector<float>& s, double from) {
  for (size_t i = size_t(std::max(0.0, from) * kRate) * 2; i < s.size(); ++i)
    if (std::abs(s[i]) > 1e-4f) return int64_t(i / 2);
  return -1;
}

audio::SongStems MelodyOnly() { return {false, false, false, true, false}; }

}  // namespace

TEST(SongSynth, EachNoteSoundsWithin1msOfReachingTheTargetLine) {
  struct Case {
    float bpm, speed, noteDelay;
  } cases[] = {{100, 1.0f, 0.f}, {150, 2.2f, 0.35f}, {87.5f, 0.7f, 1.f}};
  for (const Case& c : cases) {
    // Spaced so each note has died away before the next; taps and a hold, all three voices, every lane.
    std::vector<ChartNote> notes = {{0, 0.5, 0}, {1, 1.5173, 0}, {6, 2.61, 0}, {-2, 3.7001, 0}, {3, 4.8, 300}, {5, 6.333, 0}};
    const content::Song chart = ChartOf(notes, c.bpm, c.speed, c.noteDelay);
    const SongScore score = audio::ScoreFromChart(chart);
    ASSERT_EQ(score.notes.size(), notes.size());
    const std::vector<float> melody = audio::RenderSong(score, MelodyOnly());
    for (const ChartNote& n : notes) {
      // Where the game puts the note: released at its timeStart, it reaches the line at this music time.
      const double atLine = content::MusicSecondsFor(content::TimeStartFor(n.musicSeconds, c.noteDelay, c.speed), chart);
      const int64_t onset = Onset(melody, atLine - 0.1);
      EXPECT_NEAR(double(onset) / kRate, atLine, 0.001) << "bpm " << c.bpm << " note at " << n.musicSeconds;
    }
  }
}

TEST(SongSynth, HoldsSustainAndTapsDie) {
  SongScore score{120, 4, {{0, NoteVoice::Player, 0.5, 0}, {0, NoteVoice::Player, 2.0, 1.0}}};
  const std::vector<float> melody = audio::RenderSong(score, MelodyOnly());
  const double tapLate = Peak(melody, 1.4, 1.5);
  const double holdLate = Peak(melody, 2.9, 3.0);
  EXPECT_LT(tapLate, 1e-3);
  EXPECT_GT(holdLate, 0.1 * Peak(melody, 2.0, 2.1));
  EXPECT_LT(Peak(melody, 3.6, 3.9), 1e-3) << "the hold must be released after its length";
}

TEST(SongSynth, PlayerAndOpponentSoundDifferent) {
  auto render = [](NoteVoice voice) {
    SongScore score{120, 2, {{2, voice, 0.5, 0}}};
    const std::vector<float> s = audio::RenderSong(score, MelodyOnly());
    float mono[256];
    for (int i = 0; i < 256; ++i) mono[i] = s[size_t(int(0.52 * kRate) + i) * 2];
    std::array<float, engine::kSpectrumBins> spectrum{};
    engine::SpectrumOf(mono, spectrum);
    float total = 0;
    for (float v : spectrum) total += v;
    for (float& v : spectrum) v /= total;
    return spectrum;
  };
  const auto player = render(NoteVoice::Player);
  const auto opponent = render(NoteVoice::Opponent);
  double distance = 0;
  for (int k = 0; k < engine::kSpectrumBins; ++k) distance += std::abs(player[k] - opponent[k]);
  EXPECT_GT(distance, 0.5) << "the two voices share a spectrum";
}

TEST(SongSynth, DrumsKeepTheChartsTempo) {
  auto energy = [](const std::vector<float>& s, double from, double to) {
    double e = 0;
    for (int64_t i = int64_t(std::llround(from * kRate)); i < int64_t(std::llround(to * kRate)); ++i)
      e += double(s[size_t(i) * 2]) * s[size_t(i) * 2];
    return e;
  };
  for (float bpm : {90.f, 140.f}) {
    SongScore score{bpm, 8 * 60.0 / bpm, {}};
    const std::vector<float> drums = audio::RenderSong(score, {true, false, false, false, false});
    const double beat = 60.0 / bpm;
    // Kick on 1 and 3, snare on 2 and 4: each beat opens with a hit far louder than the tail before it.
    for (int b = 1; b < 8; ++b) {
      const double before = energy(drums, b * beat - 0.003, b * beat);
      const double after = energy(drums, b * beat, b * beat + 0.003);
      EXPECT_GT(after, 10 * before) << "bpm " << bpm << " beat " << b;
    }
  }
}

TEST(SongSynth, SameScoreSameSamplesAndLengthIsChartPlusEnding) {
  SongScore score{128, 10, {}};
  for (int i = 0; i < 40; ++i) score.notes.push_back({i % 4, NoteVoice(i % 3), 0.25 * i, i % 5 == 0 ? 0.4 : 0});
  const std::vector<float> a = audio::RenderSong(score);
  const std::vector<float> b = audio::RenderSong(score);
  EXPECT_EQ(a, b);
  EXPECT_EQ(int64_t(a.size() / 2), audio::SongFrames(score));
  EXPECT_EQ(audio::SongFrames(score), std::llround((10 + audio::SongEndingSeconds(128)) * kRate));
  // The ending rings out to silence, and nothing clips.
  EXPECT_LT(Peak(a, double(a.size() / 2) / kRate - 0.01, double(a.size() / 2) / kRate), 1e-3);
  EXPECT_LE(Peak(a, 0, 11), 0.9);
  EXPECT_GT(Peak(a, 0, 10), 0.2);
}

TEST(SongSynth, SongClipIsRenderedOnLoadRequest) {
  SongScore score{120, 2, {{1, NoteVoice::Opponent, 0.5, 0}}};
  auto clip = audio::MakeSongClip("fixture", score);
  EXPECT_EQ(clip->frames(), audio::SongFrames(score));
  EXPECT_FALSE(clip->ready());
  clip->LoadAudioData();
  clip->WaitForLoad();
  ASSERT_TRUE(clip->LoadAudioData());
  // Held as 16 bits: the song's samples as a 16-bit WAV of them would store them.
  ASSERT_TRUE(clip->holds16());
  std::vector<int16_t> expected;
  for (float v : audio::RenderSong(score)) expected.push_back(engine::AudioClip::ToPcm16(v));
  EXPECT_EQ(clip->samples16(), expected);
}

TEST(SongSynth, SixteenBitRenderOfALongSongMatchesTheFloatOneAcrossItsWindows) {
  // Long enough for several render windows, loud enough for the limiter, with holds and echoes over the joins.
  SongScore score{150, 13, {}};
  for (int i = 0; i < 120; ++i)
    score.notes.push_back({i % 4, NoteVoice(i % 3), 0.1 * i, i % 5 == 0 ? 0.9 : 0.0});
  std::vector<int16_t> expected;
  for (float v : audio::RenderSong(score)) expected.push_back(engine::AudioClip::ToPcm16(v));
  const std::vector<int16_t> pcm = audio::RenderSong16(score);
  ASSERT_EQ(pcm.size(), expected.size());
  EXPECT_EQ(pcm, expected);
}
