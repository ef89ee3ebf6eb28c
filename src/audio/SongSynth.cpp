#include "audio/SongSynth.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "audio/Synth.h"

namespace audio {
namespace {

constexpr double kRingOutSeconds = 1.5;
// Chord roots as scale degrees, one chord a bar.
constexpr std::array<std::array<int, 4>, 3> kProgressions = {{{0, 5, 2, 6}, {0, 3, 6, 2}, {5, 6, 0, 0}}};

struct Arrangement {
  int tonic = 57;  // midi note of the key's tonic, middle register
  int progression = 0;
  double beat = 0.5;
  double bar = 2;

  [[nodiscard]] int ChordAt(double seconds) const {
    const int64_t index = std::max<int64_t>(0, int64_t(std::floor(seconds / bar + 1e-9)));
    return kProgressions[size_t(progression)][size_t(index % 4)];
  }
};

// The key and chord loop follow from the chart itself, so every song sounds a little different and the same
// chart always sounds the same.
Arrangement Arrange(const SongScore& score) {
  uint32_t h = 2166136261u;
  auto mix = [&](uint32_t v) { h = (h ^ v) * 16777619u; };
  mix(uint32_t(std::lround(score.bpm * 100)));
  mix(uint32_t(score.notes.size()));
  for (size_t i = 0; i < std::min<size_t>(score.notes.size(), 64); ++i) mix(uint32_t(score.notes[i].lane + 8));
  Arrangement a;
  constexpr std::array<int, 6> tonics = {57, 52, 55, 50, 53, 54};  // A, E, G, D, F, F#
  a.tonic = tonics[h % tonics.size()];
  a.progression = int((h / 7) % kProgressions.size());
  a.beat = 60.0 / std::clamp(double(score.bpm), 30.0, 400.0);
  a.bar = a.beat * 4;
  return a;
}

int64_t Frame(double seconds) { return int64_t(std::llround(seconds * kRate)); }

void RenderDrums(StereoBuffer& out, const Arrangement& a, double endSeconds) {
  const double sixteenth = a.beat / 4;
  for (int64_t b = 0; double(b) * a.bar < endSeconds - 1e-9; ++b) {
    const double t0 = double(b) * a.bar;
    auto hit = [&](double at, Drum d, float gain, float pan) {
      if (at < endSeconds - 1e-9) AddDrum(out, Frame(at), d, gain, pan);
    };
    if (b % 8 == 0) hit(t0, Drum::Crash, 0.35f, -0.2f);
    hit(t0, Drum::Kick, 0.9f, 0);
    hit(t0 + 2 * a.beat, Drum::Kick, 0.85f, 0);
    if (b % 2 == 1) hit(t0 + 10 * sixteenth, Drum::Kick, 0.6f, 0);
    if (b % 4 == 3) hit(t0 + 15 * sixteenth, Drum::Kick, 0.45f, 0);
    const bool fill = b % 8 == 7;
    hit(t0 + a.beat, Drum::Snare, 0.7f, 0.05f);
    if (!fill) {
      hit(t0 + 3 * a.beat, Drum::Snare, 0.7f, 0.05f);
    } else {
      for (int s = 12; s < 16; ++s) hit(t0 + s * sixteenth, Drum::Snare, 0.35f + 0.1f * float(s - 12), 0.05f);
    }
    if (b % 2 == 0) hit(t0 + 7 * sixteenth, Drum::Rim, 0.25f, -0.3f);
    for (int e = 0; e < 8; ++e) {
      const bool open = e == 7 && b % 2 == 1;
      hit(t0 + e * 2 * sixteenth, open ? Drum::HatOpen : Drum::HatClosed, e % 2 == 0 ? 0.32f : 0.45f, 0.3f);
    }
  }
}

void RenderBass(StereoBuffer& out, const Arrangement& a, double endSeconds) {
  const Patch patch{Wave::Bass, 0.004, 0.18, 0.55, 0.05, 1};
  const double eighth = a.beat / 2;
  // Eighth steps of a bar: which sound and which chord tone (-1 rest).
  constexpr std::array<int, 8> pattern = {0, -1, 0, 3, 0, -1, 2, 3};
  for (int64_t b = 0; double(b) * a.bar < endSeconds - 1e-9; ++b) {
    const double t0 = double(b) * a.bar;
    const int degree = a.ChordAt(t0);
    for (int e = 0; e < 8; ++e) {
      const double at = t0 + e * eighth;
      if (pattern[size_t(e)] < 0 || at >= endSeconds - 1e-9) continue;
      const int midi = a.tonic - 24 + ChordTone(degree, pattern[size_t(e)]);
      AddNote(out, Frame(at), MidiHz(midi), eighth * 0.7, patch, 0.42f, 0);
    }
  }
}

void RenderPad(StereoBuffer& out, const Arrangement& a, double endSeconds) {
  const Patch patch{Wave::Pad, 0.25, 1.0, 0.7, 0.35, 1};
  for (int64_t b = 0; double(b) * a.bar < endSeconds - 1e-9; ++b) {
    const double t0 = double(b) * a.bar;
    const int degree = a.ChordAt(t0);
    const double gate = std::min(a.bar, endSeconds - t0) - 0.1;
    for (int tone = 0; tone < 3; ++tone)
      AddNote(out, Frame(t0), MidiHz(a.tonic + ChordTone(degree, tone)), gate, patch, 0.06f, float(tone - 1) * 0.4f);
  }
}

void RenderMelody(StereoBuffer& out, const Arrangement& a, const SongScore& score) {
  const Patch player{Wave::Pluck, 0.002, 0.22, 0.55, 0.22, 1.0};
  const Patch opponent{Wave::Bell, 0.002, 0.3, 0.5, 0.25, 0.8};
  const Patch automatic{Wave::Soft, 0.002, 0.2, 0.4, 0.2, 1.0};
  for (const ScoreNote& n : score.notes) {
    if (n.lane < 0 || n.lane > 3 || n.musicSeconds < 0) continue;
    const int tone = ChordTone(a.ChordAt(n.musicSeconds), n.lane);
    const bool hold = n.holdSeconds > 0;
    switch (n.voice) {
      case NoteVoice::Player:
        AddNote(out, Frame(n.musicSeconds), MidiHz(a.tonic + 12 + tone), hold ? n.holdSeconds : 0.09, player, 0.26f, 0.25f);
        break;
      case NoteVoice::Opponent:
        AddNote(out, Frame(n.musicSeconds), MidiHz(a.tonic + tone), hold ? n.holdSeconds : 0.1, opponent, 0.22f, -0.3f);
        break;
      case NoteVoice::Automatic:
        AddNote(out, Frame(n.musicSeconds), MidiHz(a.tonic + 24 + tone), hold ? n.holdSeconds : 0.06, automatic, 0.12f, 0);
        break;
    }
  }
}

void RenderEnding(StereoBuffer& out, const Arrangement& a, double start, const SongStems& stems) {
  // Home on the tonic whatever chord the loop was on.
  const double gate = a.bar;
  if (stems.drums) {
    AddDrum(out, Frame(start), Drum::Crash, 0.45f, -0.2f);
    AddDrum(out, Frame(start), Drum::Kick, 0.9f, 0);
  }
  if (stems.bass) AddNote(out, Frame(start), MidiHz(a.tonic - 24), gate, Patch{Wave::Bass, 0.004, 0.6, 0.5, 1.0, 1}, 0.42f, 0);
  if (stems.pad) {
    for (int tone = 0; tone < 3; ++tone)
      AddNote(out, Frame(start), MidiHz(a.tonic + ChordTone(0, tone)), gate, Patch{Wave::Pad, 0.01, 1.5, 0.7, 1.2, 1}, 0.09f,
              float(tone - 1) * 0.4f);
  }
  if (stems.melody) {
    AddNote(out, Frame(start), MidiHz(a.tonic + 12), gate * 0.5, Patch{Wave::Pluck, 0.002, 0.5, 0.4, 1.0, 1}, 0.2f, 0.25f);
    AddNote(out, Frame(start), MidiHz(a.tonic), gate * 0.5, Patch{Wave::Bell, 0.002, 0.5, 0.4, 1.0, 0.8}, 0.18f, -0.3f);
  }
}

}  // namespace

double SongEndingSeconds(float bpm) { return 4 * 60.0 / std::clamp(double(bpm), 30.0, 400.0) + kRingOutSeconds; }

int64_t SongFrames(const SongScore& score) {
  return Frame(std::max(score.lengthSeconds, 0.0) + SongEndingSeconds(score.bpm));
}

std::vector<float> RenderSong(const SongScore& score, const SongStems& stems) {
  const Arrangement a = Arrange(score);
  const double end = std::max(score.lengthSeconds, 0.0);
  const int64_t frames = SongFrames(score);
  // The song is held in one buffer. The melody goes in first, while the buffer holds nothing else, so the
  // echo can read it there alone as it goes (each frame is read before its echo is added); the rest of the
  // band is then mixed on top.
  StereoBuffer mix(frames, false);
  if (stems.melody) {
    RenderMelody(mix, a, score);
    if (stems.echo) AddEcho(mix, mix, a.beat * 0.75, 0.3f, 0.35f);
  }
  if (stems.drums) RenderDrums(mix, a, end);
  if (stems.bass) RenderBass(mix, a, end);
  if (stems.pad) RenderPad(mix, a, end);
  RenderEnding(mix, a, end, stems);
  mix.LimitPeak(0.89f);
  return std::move(mix.samples);
}

std::shared_ptr<engine::AudioClip> MakeSongClip(std::string name, SongScore score) {
  const int64_t frames = SongFrames(score);
  return engine::AudioClip::FromGenerator(std::move(name), frames, [score = std::move(score)] { return RenderSong(score); });
}

}  // namespace audio
