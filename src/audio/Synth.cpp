/*
 * Adds synthesised notes, drum hits and echo to stereo float buffers. ScaleNote and ChordTone give
 * semitone offsets that callers add to a tonic, and MidiHz turns the sum into the frequency
 * AddNote plays; AddDrum copies in ready-made hits. Sounds sum without clipping, so LimitPeak
 * belongs after the last of them. A looped buffer wraps positions round its end, while a plain one
 * drops what falls outside. The drum table is the only state shared between calls.
 */
#include "audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace audio {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Equal-power panning: l² + r² stays at 2. The centre gives 1 and 1, hard left about 1.414 and 0.
void PanGains(float pan, float& l, float& r) {
  const double a = (std::clamp(pan, -1.f, 1.f) + 1.0) * std::numbers::pi / 4;
  l = float(std::cos(a) * std::numbers::sqrt2);
  r = float(std::sin(a) * std::numbers::sqrt2);
}

// `p` in [0, 1).
double Triangle(double p) { return p < 0.5 ? 4 * p - 1 : 3 - 4 * p; }

}  // namespace

int ScaleNote(int degree) {
  static constexpr std::array<int, 7> kMinorScale = {0, 2, 3, 5, 7, 8, 10};
  // Integer division truncates towards zero, so negative degrees need the shift by 6 to round
  // down. Degree -1 gives octave -1 and index 6, hence 10 - 12 = -2 semitones.
  const int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
  return octave * 12 + kMinorScale[size_t(degree - octave * 7)];
}

// Stacks thirds by taking every second scale degree. Degree 5 with tones 0, 1 and 2 reads degrees
// 5, 7 and 9, giving 8, 12 and 15 semitones; tone 3 is the root an octave up, not a seventh.
int ChordTone(int degree, int tone) {
  if (tone == 3) return ScaleNote(degree) + 12;
  return ScaleNote(degree + tone * 2);
}

// Note 69 is 440 Hz and every 12 notes double it, so 57 gives 220 Hz.
double MidiHz(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0); }

void StereoBuffer::Add(int64_t frame, float left, float right) {
  const int64_t n = frames();
  // An empty buffer would make the modulo below divide by zero.
  if (n == 0) return;
  if (looped) {
    frame %= n;
    // The remainder keeps the sign of `frame`: with 100 frames, -30 stays -30 and becomes 70 here.
    if (frame < 0) frame += n;
  } else if (frame < 0 || frame >= n) {
    return;
  }
  samples[size_t(frame) * 2] += left;
  samples[size_t(frame) * 2 + 1] += right;
}

// Both buffers are lined up at frame 0 and mixing stops at the shorter one, without wrapping.
void StereoBuffer::Mix(const StereoBuffer& other, float gain) {
  const size_t n = std::min(samples.size(), other.samples.size());
  for (size_t i = 0; i < n; ++i) samples[i] += other.samples[i] * gain;
}

void StereoBuffer::LimitPeak(float peak) {
  float top = 0;
  for (float s : samples) top = std::max(top, std::abs(s));
  if (top <= peak || top == 0) return;
  const float k = peak / top;
  for (float& s : samples) s *= k;
}

// A xorshift generator: the state must not be zero, or it would stay zero. The last line maps a
// 32-bit state to about -1 to 1.
float Noise::Next() {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return float(double(state) / 2147483648.0 - 1.0);
}

// The envelope rises over the attack, decays towards sustain until the gate ends, then releases.
// `startFrame` may be negative, so a caller rendering in windows can pass a note that began
// earlier and get its remaining part unchanged.
void AddNote(StereoBuffer& out, int64_t startFrame, double hz, double gateSeconds, const Patch& patch, float gain,
             float pan) {
  float gl, gr;
  PanGains(pan, gl, gr);
  // At least one frame of attack keeps t / attack from dividing by zero.
  const double attack = std::max(patch.attackSeconds, 1.0 / kRate);
  // A gate shorter than the attack is stretched, so the release starts from a completed rise.
  const double gate = std::max(gateSeconds, attack);
  const int64_t total = int64_t(std::ceil((gate + patch.releaseSeconds) * kRate));
  const int64_t gateFrames = int64_t(gate * kRate);
  // Per-frame factors save an exp for each sample. The decay falls to 1/e after decaySeconds, the
  // release to e^-5, about 0.7%, after releaseSeconds.
  const double decayK = std::exp(-1.0 / (std::max(patch.decaySeconds, 1e-4) * kRate));
  const double releaseK = std::exp(-5.0 / (std::max(patch.releaseSeconds, 1e-4) * kRate));
  const int64_t releaseFrames = int64_t(patch.releaseSeconds * kRate);
  const double dphase = hz / kRate;
  double phase = 0;
  double decayLevel = 1;  // falls from 1 towards sustain
  double level = 0;
  double releaseLevel = 1;
  // Harmonic fade for Pluck: the upper partials die sooner.
  std::array<double, 4> partial{1.0, 0.5 * patch.brightness, 0.3 * patch.brightness, 0.18 * patch.brightness};
  std::array<double, 4> partialK{};
  // The fundamental carries the held part of the note; the partials above it fade one after another.
  partialK[0] = 1.0;
  // With a decay of 0.2 s the second harmonic falls to 1/e in about 0.11 s and the fourth in about
  // 0.05 s.
  for (int h = 1; h < 4; ++h) partialK[h] = std::exp(-(1.0 + 2.5 * h) / (std::max(patch.decaySeconds, 1e-3) * 2 * kRate));
  // Past the end of a plain buffer nothing is heard; a looped one wraps round.
  const int64_t n = out.frames();
  if (n == 0) return;
  // A start of -100 in a 1000-frame buffer allows up to 1100 steps, the first 100 unheard; a start
  // past the end gives a negative count and no steps.
  const int64_t frames = out.looped ? total : std::min(total, n - startFrame);
  int64_t index = startFrame;
  if (out.looped) index = ((index % n) + n) % n;
  float* data = out.samples.data();
  // The fundamental runs as a rotating phasor (no trig per sample); its harmonics follow by angle addition.
  const double rotC = std::cos(kTwoPi * dphase), rotS = std::sin(kTwoPi * dphase);
  double c1 = 1, s1 = 0;
  // The pad's second oscillator starts a quarter cycle ahead and runs 0.4% fast, so the two slowly
  // beat.
  double phaseDetuned = 0.25;
  double bellIndex = patch.brightness * 2.0;
  const double bellK = std::exp(-6.0 / kRate);
  // Harmonics above 45% of the sample rate are left out because they would fold back as false
  // tones. At 48 kHz the limit is 21600 Hz, so a 6000 Hz note loses its fourth harmonic.
  const bool pluckHarmonic[4] = {true, hz * 2 < kRate * 0.45, hz * 3 < kRate * 0.45, hz * 4 < kRate * 0.45};
  for (int64_t i = 0; i < frames; ++i) {
    const double t = double(i) / kRate;
    double env;
    if (t < attack) {
      env = t / attack;
    } else if (i < gateFrames) {
      decayLevel *= decayK;
      env = patch.sustain + (1 - patch.sustain) * decayLevel;
    } else {
      decayLevel *= decayK;
      // The decay carries on underneath the release, so the level does not jump where the gate
      // ends.
      releaseLevel *= releaseK;
      const int64_t r = i - gateFrames;
      // Exponential fall with a short linear finish so the note ends on exactly 0.
      const double finish = releaseFrames > 0 ? std::clamp(double(releaseFrames - r) / (0.2 * releaseFrames), 0.0, 1.0) : 0.0;
      // `finish` acts on the last fifth: with 1000 release frames it is 1 up to frame 800, 0.5 at
      // 900 and 0 at 1000.
      env = (patch.sustain + (1 - patch.sustain) * decayLevel) * releaseLevel * finish;
    }
    level = env;
    double s = 0;
    switch (patch.wave) {
      case Wave::Pluck: {
        const double s2 = 2 * s1 * c1, c2 = c1 * c1 - s1 * s1;
        const double s3 = s2 * c1 + c2 * s1;
        const double s4 = 2 * s2 * c2;
        const double h[4] = {s1, s2, s3, s4};
        for (int k = 0; k < 4; ++k) {
          if (pluckHarmonic[k]) s += partial[k] * h[k];
          partial[k] *= partialK[k];
        }
        s *= 0.6;
        break;
      }
      case Wave::Bell: {
        // sin(x + m sin 2x), the modulator's depth fading as the bell rings.
        const double s2 = 2 * s1 * c1;
        const double m = bellIndex * s2;
        s = s1 * std::cos(m) + c1 * std::sin(m);
        bellIndex *= bellK;
        break;
      }
      case Wave::Soft:
        // s1 * c1 is half of sin 2x, so this adds the second harmonic at a quarter of the
        // fundamental.
        s = (s1 + 0.5 * s1 * c1) * 0.8;
        break;
      case Wave::Pad:
        s = 0.5 * (Triangle(phase) + Triangle(phaseDetuned));
        break;
      case Wave::Bass: {
        // A cheap soft saturator (close to tanh for the levels used here).
        const double x = std::clamp(1.6 * (s1 + 0.7 * s1 * c1), -3.0, 3.0);
        // This curve reaches exactly 1 at x = 3 and would climb past it beyond, hence the clamp
        // above.
        s = x * (27 + x * x) / (27 + 9 * x * x) * 0.85;
        break;
      }
    }
    const float v = float(s * level) * gain;
    // Frames before the buffer are skipped only here, so phase and envelope still advance through
    // them.
    if (index >= 0) {
      data[index * 2] += v * gl;
      data[index * 2 + 1] += v * gr;
    }
    if (++index == n && out.looped) index = 0;
    phase += dphase;
    if (phase >= 1) phase -= 1;
    phaseDetuned += dphase * 1.004;
    if (phaseDetuned >= 1) phaseDetuned -= 1;
    // `nc` holds the new cosine because the sine's update still needs the old one.
    const double nc = c1 * rotC - s1 * rotS;
    s1 = s1 * rotC + c1 * rotS;
    c1 = nc;
    // Rounding slowly changes the phasor's length, so it is set back to 1 every 1024 frames.
    if ((i & 1023) == 1023) {
      const double norm = 1.0 / std::sqrt(c1 * c1 + s1 * s1);
      c1 *= norm;
      s1 *= norm;
    }
  }
}

namespace {

// The noise seed depends only on the drum, so each hit comes out the same on every run.
std::vector<float> MakeDrum(Drum drum) {
  std::vector<float> s;
  Noise noise(0x1234u + uint32_t(drum) * 7919u);
  auto fadeOut = [](std::vector<float>& v) {
    const size_t n = std::min<size_t>(v.size(), 96);
    // Counts back from the end: the final sample is multiplied by 0, the ones before it by 1/96,
    // 2/96 and so on.
    for (size_t i = 0; i < n; ++i) v[v.size() - 1 - i] *= float(i) / float(n);
  };
  switch (drum) {
    case Drum::Kick: {
      s.resize(size_t(0.42 * kRate));
      double phase = 0;
      for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        const double hz = 48 + 110 * std::exp(-t * 38);
        // The pitch drops from 158 Hz towards 48, so phase is summed frame by frame; multiplying
        // the current pitch by t would bend it wrongly.
        phase += hz / kRate;
        const double env = std::exp(-t * 7.5) * std::min(1.0, t * 2000);
        const double click = std::exp(-t * 400) * 0.25;
        s[i] = float(std::sin(kTwoPi * phase) * env + click * noise.Next());
      }
      break;
    }
    case Drum::Snare: {
      s.resize(size_t(0.22 * kRate));
      double phase = 0, lp = 0, prev = 0;
      for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        phase += (185 + 40 * std::exp(-t * 60)) / kRate;
        const double n = noise.Next();
        // A one-pole low-pass softens the noise; the difference of its successive values gives the
        // brighter part of the rattle.
        lp += 0.35 * (n - lp);
        const double hp = lp - prev;
        prev = lp;
        const double body = std::sin(kTwoPi * phase) * std::exp(-t * 28) * 0.55;
        const double rattle = (lp * 0.5 + hp * 0.8) * std::exp(-t * 17);
        s[i] = float((body + rattle) * std::min(1.0, t * 4000) * 0.9);
      }
      break;
    }
    case Drum::Rim: {
      s.resize(size_t(0.06 * kRate));
      double phase = 0;
      for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        phase += 1650.0 / kRate;
        s[i] = float((std::sin(kTwoPi * phase) * 0.6 + noise.Next() * 0.25) * std::exp(-t * 90) * std::min(1.0, t * 8000));
      }
      break;
    }
    case Drum::HatClosed:
    case Drum::HatOpen:
    case Drum::Crash: {
      // The three cymbals share one recipe and differ only in length, decay rate and noise seed.
      const double len = drum == Drum::HatClosed ? 0.05 : drum == Drum::HatOpen ? 0.25 : 1.6;
      const double rate = drum == Drum::HatClosed ? 90 : drum == Drum::HatOpen ? 14 : 2.6;
      s.resize(size_t(len * kRate));
      double prev = 0, hp2 = 0;
      for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        const double n = noise.Next();
        const double hp = n - prev;  // first difference: a cheap high-pass, cymbals live up there
        prev = n;
        hp2 += 0.6 * (hp - hp2);
        s[i] = float(hp2 * 0.45 * std::exp(-t * rate) * std::min(1.0, t * 6000));
      }
      break;
    }
  }
  fadeOut(s);
  return s;
}

}  // namespace

const std::vector<float>& DrumSample(Drum drum) {
  // Built once on first use; the hits never change, so sharing them across threads is safe after that
  // (function-local statics are initialised exactly once).
  static const std::array<std::vector<float>, 6> hits = {MakeDrum(Drum::Kick), MakeDrum(Drum::Snare), MakeDrum(Drum::Rim),
                                                         MakeDrum(Drum::HatClosed), MakeDrum(Drum::HatOpen), MakeDrum(Drum::Crash)};
  // The enum value is the index, so the list above must keep the order of Drum's values.
  return hits[size_t(drum)];
}

void AddDrum(StereoBuffer& out, int64_t startFrame, Drum drum, float gain, float pan) {
  float gl, gr;
  PanGains(pan, gl, gr);
  const std::vector<float>& hit = DrumSample(drum);
  // Add does the wrapping or dropping, so a hit may start before the buffer or run past its end.
  for (size_t i = 0; i < hit.size(); ++i) out.Add(startFrame + int64_t(i), hit[i] * gain * gl, hit[i] * gain * gr);
}

// `out` needs at least as many frames as `in`, since the writes are not bounds-checked.
void AddEcho(StereoBuffer& out, const StereoBuffer& in, double delaySeconds, float feedback, float wet) {
  // The line's length is the delay, and one frame is the least that leaves `head` a slot.
  const int64_t delay = std::max<int64_t>(1, int64_t(delaySeconds * kRate));
  const int64_t n = in.frames();
  if (n == 0) return;
  std::vector<float> lineL(size_t(delay), 0.f), lineR(size_t(delay), 0.f);
  size_t head = 0;
  // For a loop, the first pass only fills the delay lines, so the second starts with the echoes of
  // the loop's end already sounding.
  const int passes = in.looped ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const bool write = pass == passes - 1;
    for (int64_t i = 0; i < n; ++i) {
      // The slot is read before it is overwritten, so it still holds what was stored one full
      // delay ago.
      const float dl = lineL[head], dr = lineR[head];
      const float inL = in.samples[size_t(i) * 2], inR = in.samples[size_t(i) * 2 + 1];
      // Ping-pong: each side feeds the other.
      lineL[head] = inR * 0.5f + inL * 0.2f + dr * feedback;
      lineR[head] = inL * 0.5f + inR * 0.2f + dl * feedback;
      if (++head == lineL.size()) head = 0;
      if (write) {
        out.samples[size_t(i) * 2] += dl * wet;
        out.samples[size_t(i) * 2 + 1] += dr * wet;
      }
    }
  }
}

}  // namespace audio
