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

// The song is rendered a few seconds at a time, so only that much of it is ever held as float: a window is the
// part of the song from frame `origin` on. A sound that starts before the window is made from its start and
// only its part inside is kept, so every window holds exactly what a whole-song buffer would there.
constexpr int64_t kWindowFrames = int64_t(kRate) * 4;

struct Window {
  StereoBuffer buffer;
  int64_t origin = 0;
  [[nodiscard]] bool Misses(int64_t start, int64_t length) const {
    return start >= origin + buffer.frames() || start + length <= origin;
  }
};

void Note(Window& w, int64_t start, double hz, double gateSeconds, const Patch& patch, float gain, float pan) {
  const double gate = std::max({gateSeconds, patch.attackSeconds, 1.0 / kRate});
  if (w.Misses(start, int64_t(std::ceil((gate + patch.releaseSeconds) * kRate)) + 2)) return;
  AddNote(w.buffer, start - w.origin, hz, gateSeconds, patch, gain, pan);
}

void Hit(Window& w, int64_t start, Drum drum, float gain, float pan) {
  if (w.Misses(start, int64_t(DrumSample(drum).size()))) return;
  AddDrum(w.buffer, start - w.origin, drum, gain, pan);
}

// The ping-pong echo of AddEcho, run through the song window after window: it reads each frame of the window
// (then holding the melody alone) before adding its echo to that frame.
struct Echo {
  std::vector<float> lineL, lineR;
  size_t head = 0;
  float feedback, wet;
  Echo(double delaySeconds, float feedbackGain, float wetGain)
      : lineL(size_t(std::max<int64_t>(1, int64_t(delaySeconds * kRate))), 0.f),
        lineR(lineL.size(), 0.f),
        feedback(feedbackGain),
        wet(wetGain) {}
  void Run(StereoBuffer& buffer) {
    for (int64_t i = 0; i < buffer.frames(); ++i) {
      const float dl = lineL[head], dr = lineR[head];
      float& outL = buffer.samples[size_t(i) * 2];
      float& outR = buffer.samples[size_t(i) * 2 + 1];
      const float inL = outL, inR = outR;
      lineL[head] = inR * 0.5f + inL * 0.2f + dr * feedback;
      lineR[head] = inL * 0.5f + inR * 0.2f + dl * feedback;
      if (++head == lineL.size()) head = 0;
      outL += dl * wet;
      outR += dr * wet;
    }
  }
};

void RenderDrums(Window& out, const Arrangement& a, double endSeconds) {
  const double sixteenth = a.beat / 4;
  for (int64_t b = 0; double(b) * a.bar < endSeconds - 1e-9; ++b) {
    const double t0 = double(b) * a.bar;
    auto hit = [&](double at, Drum d, float gain, float pan) {
      if (at < endSeconds - 1e-9) Hit(out, Frame(at), d, gain, pan);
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

void RenderBass(Window& out, const Arrangement& a, double endSeconds) {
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
      Note(out, Frame(at), MidiHz(midi), eighth * 0.7, patch, 0.42f, 0);
    }
  }
}

void RenderPad(Window& out, const Arrangement& a, double endSeconds) {
  const Patch patch{Wave::Pad, 0.25, 1.0, 0.7, 0.35, 1};
  for (int64_t b = 0; double(b) * a.bar < endSeconds - 1e-9; ++b) {
    const double t0 = double(b) * a.bar;
    const int degree = a.ChordAt(t0);
    const double gate = std::min(a.bar, endSeconds - t0) - 0.1;
    for (int tone = 0; tone < 3; ++tone)
      Note(out, Frame(t0), MidiHz(a.tonic + ChordTone(degree, tone)), gate, patch, 0.06f, float(tone - 1) * 0.4f);
  }
}

void RenderMelody(Window& out, const Arrangement& a, const SongScore& score) {
  const Patch player{Wave::Pluck, 0.002, 0.22, 0.55, 0.22, 1.0};
  const Patch opponent{Wave::Bell, 0.002, 0.3, 0.5, 0.25, 0.8};
  const Patch automatic{Wave::Soft, 0.002, 0.2, 0.4, 0.2, 1.0};
  for (const ScoreNote& n : score.notes) {
    if (n.lane < 0 || n.lane > 3 || n.musicSeconds < 0) continue;
    const int tone = ChordTone(a.ChordAt(n.musicSeconds), n.lane);
    const bool hold = n.holdSeconds > 0;
    switch (n.voice) {
      case NoteVoice::Player:
        Note(out, Frame(n.musicSeconds), MidiHz(a.tonic + 12 + tone), hold ? n.holdSeconds : 0.09, player, 0.26f, 0.25f);
        break;
      case NoteVoice::Opponent:
        Note(out, Frame(n.musicSeconds), MidiHz(a.tonic + tone), hold ? n.holdSeconds : 0.1, opponent, 0.22f, -0.3f);
        break;
      case NoteVoice::Automatic:
        Note(out, Frame(n.musicSeconds), MidiHz(a.tonic + 24 + tone), hold ? n.holdSeconds : 0.06, automatic, 0.12f, 0);
        break;
    }
  }
}

void RenderEnding(Window& out, const Arrangement& a, double start, const SongStems& stems) {
  // Home on the tonic whatever chord the loop was on.
  const double gate = a.bar;
  if (stems.drums) {
    Hit(out, Frame(start), Drum::Crash, 0.45f, -0.2f);
    Hit(out, Frame(start), Drum::Kick, 0.9f, 0);
  }
  if (stems.bass) Note(out, Frame(start), MidiHz(a.tonic - 24), gate, Patch{Wave::Bass, 0.004, 0.6, 0.5, 1.0, 1}, 0.42f, 0);
  if (stems.pad) {
    for (int tone = 0; tone < 3; ++tone)
      Note(out, Frame(start), MidiHz(a.tonic + ChordTone(0, tone)), gate, Patch{Wave::Pad, 0.01, 1.5, 0.7, 1.2, 1}, 0.09f,
              float(tone - 1) * 0.4f);
  }
  if (stems.melody) {
    Note(out, Frame(start), MidiHz(a.tonic + 12), gate * 0.5, Patch{Wave::Pluck, 0.002, 0.5, 0.4, 1.0, 1}, 0.2f, 0.25f);
    Note(out, Frame(start), MidiHz(a.tonic), gate * 0.5, Patch{Wave::Bell, 0.002, 0.5, 0.4, 1.0, 0.8}, 0.18f, -0.3f);
  }
}

}  // namespace

double SongEndingSeconds(float bpm) { return 4 * 60.0 / std::clamp(double(bpm), 30.0, 400.0) + kRingOutSeconds; }

int64_t SongFrames(const SongScore& score) {
  return Frame(std::max(score.lengthSeconds, 0.0) + SongEndingSeconds(score.bpm));
}

namespace {

constexpr float kSongPeak = 0.89f;

// Each window of the song in turn, from the start; `use(window)` sees it finished, before the limiter.
template <class Use>
void RenderWindows(const SongScore& score, const SongStems& stems, Use&& use) {
  const Arrangement a = Arrange(score);
  const double end = std::max(score.lengthSeconds, 0.0);
  const int64_t frames = SongFrames(score);
  Echo echo(a.beat * 0.75, 0.3f, 0.35f);
  Window w;
  for (w.origin = 0; w.origin < frames; w.origin += kWindowFrames) {
    w.buffer.samples.assign(size_t(std::min(kWindowFrames, frames - w.origin)) * 2, 0.f);
    // The melody goes in first, while the window holds nothing else, so the echo reads it there alone.
    if (stems.melody) {
      RenderMelody(w, a, score);
      if (stems.echo) echo.Run(w.buffer);
    }
    if (stems.drums) RenderDrums(w, a, end);
    if (stems.bass) RenderBass(w, a, end);
    if (stems.pad) RenderPad(w, a, end);
    RenderEnding(w, a, end, stems);
    use(w.buffer);
  }
}

}  // namespace

std::vector<float> RenderSong(const SongScore& score, const SongStems& stems) {
  StereoBuffer mix;
  mix.samples.reserve(size_t(SongFrames(score)) * 2);
  RenderWindows(score, stems, [&](const StereoBuffer& w) { mix.samples.insert(mix.samples.end(), w.samples.begin(), w.samples.end()); });
  mix.LimitPeak(kSongPeak);
  return std::move(mix.samples);
}

std::vector<int16_t> RenderSong16(const SongScore& score) {
  // Twice through the song: the first pass finds the peak the limiter scales to, the second keeps the samples.
  float top = 0;
  RenderWindows(score, {}, [&](const StereoBuffer& w) {
    for (float v : w.samples) top = std::max(top, std::abs(v));
  });
  const bool scale = top > kSongPeak;
  const float k = scale ? kSongPeak / top : 1.f;
  std::vector<int16_t> pcm;
  pcm.reserve(size_t(SongFrames(score)) * 2);
  RenderWindows(score, {}, [&](const StereoBuffer& w) {
    for (float v : w.samples) pcm.push_back(engine::AudioClip::ToPcm16(scale ? v * k : v));
  });
  return pcm;
}

std::shared_ptr<engine::AudioClip> MakeSongClip(std::string name, SongScore score) {
  const int64_t frames = SongFrames(score);
  return engine::AudioClip::FromGenerator16(std::move(name), frames, [score = std::move(score)] { return RenderSong16(score); });
}

}  // namespace audio
