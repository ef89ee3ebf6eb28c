#pragma once
// Haptic feedback: a short pattern of a given kind played on the device's haptic motor, where one exists.
//
// SdlHaptics rumbles the first game controller that can, else the first SDL haptic device with rumble (a
// phone's vibrator shows up as one). Without either it does nothing: there is no fallback to a plain
// vibration. Its later pulses are timed in EndFrame, so add it to the engine as a system.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/object/Engine.h"

struct _SDL_GameController;
struct _SDL_Haptic;

namespace engine {

enum class HapticType { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact };

class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void Play(HapticType type) = 0;
};

// One buzz of a pattern: `startMs` after the pattern began, for `lengthMs`, at `strength` (0..1).
struct HapticPulse {
  uint32_t startMs;
  uint32_t lengthMs;
  float strength;
};

// The pulses of each kind, in start order.
[[nodiscard]] std::span<const HapticPulse> HapticPattern(HapticType type);

// Plays a pattern's pulses when they are due. A new pattern replaces what is left of the last one.
class HapticSequencer {
 public:
  void Start(HapticType type, uint64_t nowMs);
  // Calls `fire(pulse)` for every pulse due at `nowMs` that has not fired yet.
  template <class Fire>
  void Pump(uint64_t nowMs, Fire&& fire) {
    while (next_ < pattern_.size() && startMs_ + pattern_[next_].startMs <= nowMs) fire(pattern_[next_++]);
  }
  [[nodiscard]] bool idle() const { return next_ >= pattern_.size(); }

 private:
  std::span<const HapticPulse> pattern_;
  size_t next_ = 0;
  uint64_t startMs_ = 0;
};

class SdlHaptics : public Haptics, public EngineSystem {
 public:
  SdlHaptics();
  ~SdlHaptics() override;
  SdlHaptics(const SdlHaptics&) = delete;
  SdlHaptics& operator=(const SdlHaptics&) = delete;

  // Whether a device that can rumble was found.
  [[nodiscard]] bool hasDevice() const { return controller_ || haptic_; }
  void Play(HapticType type) override;
  void EndFrame() override;

 private:
  void Fire(const HapticPulse& pulse);

  bool subsystems_ = false;
  _SDL_GameController* controller_ = nullptr;
  _SDL_Haptic* haptic_ = nullptr;
  HapticSequencer sequencer_;
};

// Remembers what was asked, for tests.
class RecordingHaptics : public Haptics {
 public:
  void Play(HapticType type) override { played.push_back(type); }
  std::vector<HapticType> played;
};

namespace platform {

// The installed haptics; a silent stand-in until something is installed.
[[nodiscard]] Haptics& HapticDevice();
// Not owned; nullptr goes back to the stand-in.
void SetHaptics(Haptics* haptics);

}  // namespace platform

}  // namespace engine
