/*
 * Synthesises the menu loops from a small table of styles. MakeMenuTrack wraps a generator that
 * first looks in the disk cache under MenuTrackCacheKey, and otherwise calls RenderMenuTrack and
 * stores its samples as raw floats. All three wrap the variant number the same way, so key, length
 * and sound belong to the same style.
 */
#include "audio/MenuMusic.h"

#include <array>
#include <cmath>
#include <cstring>

#include "audio/Synth.h"
#include "engine/platform/DiskCache.h"

namespace audio {
namespace {

struct MenuStyle {
  double bpm;
  int tonic;
  std::array<int, 4> chords;  // scale degrees, two bars each
};

constexpr std::array<MenuStyle, kMenuTrackVariants> kStyles = {{{88, 57, {0, 5, 2, 6}}, {96, 52, {5, 6, 0, 3}}}};

constexpr int kBars = 8;

// At 96 bpm this is 32 beats of 0.625 s, 20 s of frames. The render, the cache key and the clip's
// declared length all take it from here, so they agree.
int64_t Frames(const MenuStyle& style) { return int64_t(std::llround(kBars * 4 * 60.0 / style.bpm * kRate)); }

}  // namespace

std::vector<float> RenderMenuTrack(int variant) {
  // Adding the count before the second remainder brings negative variants into range: with two
  // variants, -1 becomes 1.
  const MenuStyle& style = kStyles[size_t(((variant % kMenuTrackVariants) + kMenuTrackVariants) % kMenuTrackVariants)];
  const double beat = 60.0 / style.bpm;
  const double bar = beat * 4;
  const int64_t frames = Frames(style);
  auto at = [](double seconds) { return int64_t(std::llround(seconds * kRate)); };
  StereoBuffer mix(frames, true);
  // The arpeggio gets its own buffer so that the echo repeats it alone, not the pads, bass or
  // drums.
  StereoBuffer arp(frames, true);
  const Patch pad{Wave::Pad, 0.6, 2.0, 0.75, 0.9, 1};
  const Patch pluck{Wave::Pluck, 0.003, 0.18, 0.25, 0.25, 0.7};
  const Patch bass{Wave::Bass, 0.01, 0.5, 0.6, 0.3, 1};
  constexpr std::array<int, 8> arpTones = {0, 1, 2, 3, 2, 1, 2, 3};
  for (int b = 0; b < kBars; ++b) {
    const double t0 = b * bar;
    const int degree = style.chords[size_t(b / 2)];
    // A chord lasts two bars, so its pad starts on even bars and is held across both.
    if (b % 2 == 0) {
      for (int tone = 0; tone < 3; ++tone)
        AddNote(mix, at(t0), MidiHz(style.tonic + ChordTone(degree, tone)), bar * 2 - 0.3, pad, 0.08f, float(tone - 1) * 0.5f);
    }
    AddNote(mix, at(t0), MidiHz(style.tonic - 24 + ChordTone(degree, 0)), beat * 1.6, bass, 0.3f, 0);
    AddNote(mix, at(t0 + 2.5 * beat), MidiHz(style.tonic - 24 + ChordTone(degree, (b % 2) ? 2 : 0)), beat * 1.2, bass, 0.25f, 0);
    for (int e = 0; e < 8; ++e) {
      // The second half of bars 2, 3, 6 and 7, counted from 0, goes up an octave.
      const int octaveUp = (b % 4 >= 2 && e >= 4) ? 12 : 0;
      AddNote(arp, at(t0 + e * beat / 2), MidiHz(style.tonic + 12 + octaveUp + ChordTone(degree, arpTones[size_t(e)])), 0.05,
              pluck, e % 2 == 0 ? 0.12f : 0.09f, e % 2 == 0 ? -0.35f : 0.35f);
    }
    AddDrum(mix, at(t0), Drum::Kick, 0.45f, 0);
    AddDrum(mix, at(t0 + 2 * beat), Drum::Kick, 0.4f, 0);
    if (b % 2 == 1) AddDrum(mix, at(t0 + 3.5 * beat), Drum::Kick, 0.25f, 0);
    AddDrum(mix, at(t0 + beat), Drum::Rim, 0.22f, -0.2f);
    AddDrum(mix, at(t0 + 3 * beat), Drum::Rim, 0.22f, -0.2f);
    for (int e = 0; e < 8; ++e) AddDrum(mix, at(t0 + e * beat / 2), Drum::HatClosed, e % 2 ? 0.2f : 0.12f, 0.3f);
  }
  // The dry arpeggio goes in first, then its echo, timed at three quarters of a beat; the peak
  // limit comes last so that it covers the full sum.
  mix.Mix(arp);
  AddEcho(mix, arp, beat * 0.75, 0.35f, 0.4f);
  mix.LimitPeak(0.7f);
  return std::move(mix.samples);
}

// Each hash continues from the one before. The patches, note patterns and levels in
// RenderMenuTrack are not hashed, so changing them calls for a new kMenuSynthVersion, or loops
// already cached keep playing.
uint64_t MenuTrackCacheKey(int variant) {
  const int v = ((variant % kMenuTrackVariants) + kMenuTrackVariants) % kMenuTrackVariants;
  const MenuStyle& style = kStyles[size_t(v)];
  // What makes a loop: the synthesiser's version, the style's numbers, the rate and the length.
  uint64_t key = engine::cache::HashText(kMenuSynthVersion);
  key = engine::cache::Hash(&style.bpm, sizeof style.bpm, key);
  key = engine::cache::Hash(&style.tonic, sizeof style.tonic, key);
  key = engine::cache::Hash(style.chords.data(), sizeof(int) * style.chords.size(), key);
  const int64_t frames = Frames(style), rate = kRate;
  key = engine::cache::Hash(&frames, sizeof frames, key);
  return engine::cache::Hash(&rate, sizeof rate, key);
}

std::shared_ptr<engine::AudioClip> MakeMenuTrack(int variant) {
  const MenuStyle& style = kStyles[size_t(((variant % kMenuTrackVariants) + kMenuTrackVariants) % kMenuTrackVariants)];
  return engine::AudioClip::FromGenerator(std::string(kMenuTrackName) + std::to_string(variant), Frames(style), [variant] {
    // Synthesising a loop costs tens of milliseconds; a returning player's loops come from the cache.
    const std::string name = std::string(kMenuTrackName) + "_music_" + std::to_string(variant);
    const uint64_t key = MenuTrackCacheKey(variant);
    std::string bytes;
    // A cached entry that is not a whole number of floats is passed over, and the loop is rendered
    // and stored again.
    if (engine::cache::Read(name, key, bytes) && bytes.size() % sizeof(float) == 0) {
      std::vector<float> samples(bytes.size() / sizeof(float));
      std::memcpy(samples.data(), bytes.data(), bytes.size());
      return samples;
    }
    std::vector<float> samples = RenderMenuTrack(variant);
    engine::cache::Write(name, key, std::string_view(reinterpret_cast<const char*>(samples.data()), samples.size() * sizeof(float)));
    return samples;
  });
}

}  // namespace audio
