/*
 * Turns small tables of notes into finished sound effects. RenderSoundEffect picks the table for a
 * type and RenderHits mixes its notes through AddNote into one buffer; MakeSoundEffect wraps the
 * samples in a clip and MakeSoundLibrary registers the clips by type. Everything is rendered
 * during the call, not on a later load. The hit click has its own formula and stays outside the
 * library.
 */
#include "audio/SoundEffects.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioClipManager.h"
#include "audio/Synth.h"

namespace audio {
namespace {

// One note of an effect, with `at` and `gate` in seconds. The tables below fill it by position, so
// the field order matters.
struct Hit {
  double at;
  double midi;
  double gate;
  Patch patch;
  float gain;
  float pan;
};

std::vector<float> RenderHits(const std::vector<Hit>& hits) {
  double end = 0;
  // The effect lasts until its latest note has finished releasing: a note at 0.25 with a gate of
  // 0.2 and a release of 0.3 ends at 0.75 s. The gate is raised to the attack here because AddNote
  // does the same.
  for (const Hit& h : hits) end = std::max(end, h.at + std::max(h.gate, h.patch.attackSeconds) + h.patch.releaseSeconds);
  StereoBuffer out(int64_t(std::ceil(end * kRate)) + 1, false);
  for (const Hit& h : hits) AddNote(out, int64_t(std::llround(h.at * kRate)), MidiHz(h.midi), h.gate, h.patch, h.gain, h.pan);
  // This only turns loud mixes down; a quiet effect keeps its level.
  out.LimitPeak(0.8f);
  return std::move(out.samples);
}

}  // namespace

std::vector<float> RenderSoundEffect(TYPE_SOUND type) {
  const Patch bell{Wave::Bell, 0.002, 0.12, 0.3, 0.18, 0.6};
  const Patch blip{Wave::Soft, 0.001, 0.015, 0.0, 0.03, 1};
  const Patch pluck{Wave::Pluck, 0.003, 0.2, 0.4, 0.3, 1};
  const Patch pad{Wave::Pad, 0.02, 0.6, 0.6, 0.5, 1};
  const Patch count{Wave::Bell, 0.002, 0.08, 0.35, 0.12, 0.4};
  switch (type) {
    case TYPE_SOUND::NONE:
      return {};
    case TYPE_SOUND::CONFIRM:
      return RenderHits({{0.0, 88, 0.04, bell, 0.5f, -0.1f}, {0.07, 95, 0.08, bell, 0.5f, 0.1f}});
    case TYPE_SOUND::TOUCH:
      return RenderHits({{0.0, 91, 0.008, blip, 0.35f, 0}});
    case TYPE_SOUND::GAME_OVER:
      return RenderHits({{0.0, 67, 0.2, pluck, 0.4f, 0},
                         {0.25, 63, 0.2, pluck, 0.4f, 0},
                         {0.5, 62, 0.2, pluck, 0.4f, 0},
                         {0.75, 60, 0.45, pad, 0.35f, 0},
                         {0.75, 48, 0.45, Patch{Wave::Soft, 0.01, 0.5, 0.5, 0.5, 1}, 0.35f, 0}});
    case TYPE_SOUND::WIN:
      // Notes step every 0.09 s until 0.27, where the top one lands together with three pad notes.
      return RenderHits({{0.0, 72, 0.05, pluck, 0.35f, -0.3f},
                         {0.09, 76, 0.05, pluck, 0.35f, -0.1f},
                         {0.18, 79, 0.05, pluck, 0.35f, 0.1f},
                         {0.27, 84, 0.3, pluck, 0.4f, 0.3f},
                         {0.27, 72, 0.45, pad, 0.25f, -0.3f},
                         {0.27, 76, 0.45, pad, 0.25f, 0},
                         {0.27, 79, 0.45, pad, 0.25f, 0.3f},
                         {0.4, 96, 0.02, bell, 0.15f, 0.5f},
                         {0.5, 103, 0.02, bell, 0.12f, -0.5f}});
    case TYPE_SOUND::THREE:
      // The three counts share patch, gate and gain, so pitch alone tells them apart.
      return RenderHits({{0.0, 81, 0.1, count, 0.5f, 0}});
    case TYPE_SOUND::TWO:
      return RenderHits({{0.0, 85, 0.1, count, 0.5f, 0}});
    case TYPE_SOUND::ONE:
      return RenderHits({{0.0, 88, 0.1, count, 0.5f, 0}});
    case TYPE_SOUND::GO:
      return RenderHits({{0.0, 93, 0.25, Patch{Wave::Bell, 0.002, 0.2, 0.4, 0.35, 0.5}, 0.45f, 0},
                         {0.0, 81, 0.25, pad, 0.3f, -0.2f},
                         {0.0, 88, 0.25, pad, 0.25f, 0.2f}});
  }
  return {};
}

std::shared_ptr<engine::AudioClip> MakeSoundEffect(TYPE_SOUND type) {
  if (type == TYPE_SOUND::NONE) return nullptr;
  return engine::AudioClip::FromSamples(std::string(ToString(type)), RenderSoundEffect(type));
}

std::shared_ptr<AudioClipManager> MakeSoundLibrary() {
  auto library = std::make_shared<AudioClipManager>();
  // A new type needs an entry here as well as a case above. NONE is left out because its clip is
  // null.
  for (TYPE_SOUND type : {TYPE_SOUND::CONFIRM, TYPE_SOUND::TOUCH, TYPE_SOUND::GAME_OVER, TYPE_SOUND::WIN, TYPE_SOUND::THREE,
                          TYPE_SOUND::TWO, TYPE_SOUND::ONE, TYPE_SOUND::GO}) {
    library->Add(type, MakeSoundEffect(type));
  }
  return library;
}

std::vector<float> RenderHitClick() {
  constexpr int kRate = 48000;
  // Multiplying first keeps the integer maths exact: 1440 frames.
  constexpr int kFrames = kRate * 30 / 1000;
  std::vector<float> out(size_t(kFrames) * 2);
  for (int i = 0; i < kFrames; ++i) {
    const double t = double(i) / kRate;
    // A woodblock-like tick: two partials with a fast decay; no fade-in, so its onset is its first frame.
    const double env = std::exp(-t / 0.004);
    // The half-pi offset starts the first partial at its peak, so frame 0 is already 0.55 * 0.6 =
    // 0.33.
    const double v = env * (0.6 * std::sin(2 * M_PI * 1900 * t + 0.5 * M_PI) + 0.25 * std::sin(2 * M_PI * 3100 * t));
    // The last 3 ms go to silence, so the clip ends without a step.
    const double tail = std::min(1.0, double(kFrames - i) / (kRate * 0.003));
    // `tail` stays 1 up to frame 1296, where 144 frames remain, and is 1/144 at the last one.
    out[size_t(i) * 2] = out[size_t(i) * 2 + 1] = float(0.55 * v * tail);
  }
  return out;
}

std::shared_ptr<engine::AudioClip> MakeHitClick() { return engine::AudioClip::FromSamples("hit_click", RenderHitClick()); }

}  // namespace audio
