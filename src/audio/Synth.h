#pragma once
// The building blocks of our synthesised sound: a stereo render buffer (optionally circular, for loops that
// join without a click), deterministic noise, voices with an attack/decay/hold/release envelope, drum hits and
// a ping-pong echo. Everything is a pure function of its inputs: the same call always gives the same samples.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace audio {

inline constexpr int kRate = 48000;

[[nodiscard]] double MidiHz(double midiNote);

// Semitones above the tonic of scale `degree` of the natural minor scale (any integer; 7 is the octave).
[[nodiscard]] int ScaleNote(int degree);
// Semitones above the tonic of chord tone `tone` (0 root, 1 third, 2 fifth, 3 octave) of the triad on `degree`.
[[nodiscard]] int ChordTone(int degree, int tone);

// Interleaved stereo frames. A looped buffer wraps writes past its end to its start.
struct StereoBuffer {
  std::vector<float> samples;
  bool looped = false;

  StereoBuffer() = default;
  StereoBuffer(int64_t frames, bool loop) : samples(size_t(frames) * 2, 0.f), looped(loop) {}
  [[nodiscard]] int64_t frames() const { return int64_t(samples.size() / 2); }
  void Add(int64_t frame, float left, float right);
  void Mix(const StereoBuffer& other, float gain = 1.f);
  // Scales the whole buffer so that its peak is at most `peak`.
  void LimitPeak(float peak);
};

// Small deterministic noise source (xorshift).
struct Noise {
  uint32_t state;
  explicit Noise(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
  float Next();  // -1 … 1
};

enum class Wave {
  Pluck,   // a few harmonics whose top ones fade faster: bright attack, round tail
  Bell,    // two-operator FM with a decaying index
  Soft,    // sine with a touch of octave
  Pad,     // two detuned triangles
  Bass,    // sine and second harmonic through a soft saturator
};

struct Patch {
  Wave wave = Wave::Soft;
  double attackSeconds = 0.002;
  double decaySeconds = 0.25;  // time constant of the fall from peak towards `sustain`
  double sustain = 0.0;        // level held while the gate is open, after the decay
  double releaseSeconds = 0.2;
  double brightness = 1.0;     // Pluck harmonics, Bell index
};

// Adds one note: its sound starts at `startFrame` from silence (the first sample is exactly 0) and rises over
// the attack; the gate stays open `gateSeconds`, then the release fades it to 0.
void AddNote(StereoBuffer& out, int64_t startFrame, double hz, double gateSeconds, const Patch& patch, float gain,
             float pan);

// Pre-rendered mono drum hits.
enum class Drum { Kick, Snare, Rim, HatClosed, HatOpen, Crash };
[[nodiscard]] const std::vector<float>& DrumSample(Drum drum);
void AddDrum(StereoBuffer& out, int64_t startFrame, Drum drum, float gain, float pan);

// Ping-pong echo of `in` added into `out`. On a looped buffer the echo runs round the loop once first, so its
// tail at the end carries on into the start. `out` may be `in` itself: each frame is read before its echo is added.
void AddEcho(StereoBuffer& out, const StereoBuffer& in, double delaySeconds, float feedback, float wet);

}  // namespace audio
