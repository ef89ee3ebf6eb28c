/*
 * Holds the pulse table of each haptic kind and plays it through SDL. Play hands a pattern to the
 * sequencer, and EndFrame, called once by Play and then as frames end, fires the pulses whose time
 * has come. The installed device is a plain global pointer with a silent object behind it, so
 * callers of HapticDevice need no null check.
 */
#include "engine/platform/Haptics.h"

#include <SDL.h>

#include <algorithm>

namespace engine {
namespace {

// Light taps are one short, soft buzz; notifications are two or three.
constexpr HapticPulse kSelection[] = {{0, 12, 0.25f}};
constexpr HapticPulse kSuccess[] = {{0, 20, 0.5f}, {110, 30, 0.8f}};
constexpr HapticPulse kWarning[] = {{0, 30, 0.8f}, {140, 20, 0.5f}};
// Start, length and strength: buzzes at 0, 90 and 180 ms, the last ending at 230 ms.
constexpr HapticPulse kFailure[] = {{0, 30, 0.7f}, {90, 30, 0.7f}, {180, 50, 1.0f}};
constexpr HapticPulse kLight[] = {{0, 15, 0.35f}};
constexpr HapticPulse kMedium[] = {{0, 20, 0.6f}};
constexpr HapticPulse kHeavy[] = {{0, 30, 1.0f}};

class SilentHaptics : public Haptics {
 public:
  void Play(HapticType) override {}
};

SilentHaptics g_silent;
Haptics* g_installed = nullptr;

}  // namespace

// The spans point at the constant tables above, so they stay valid for the whole run. A value
// outside the enum gives an empty pattern, which is idle at once.
std::span<const HapticPulse> HapticPattern(HapticType type) {
  switch (type) {
    case HapticType::Selection: return kSelection;
    case HapticType::Success: return kSuccess;
    case HapticType::Warning: return kWarning;
    case HapticType::Failure: return kFailure;
    case HapticType::LightImpact: return kLight;
    case HapticType::MediumImpact: return kMedium;
    case HapticType::HeavyImpact: return kHeavy;
  }
  return {};
}

void HapticSequencer::Start(HapticType type, uint64_t nowMs) {
  pattern_ = HapticPattern(type);
  next_ = 0;
  startMs_ = nowMs;
}

SdlHaptics::SdlHaptics() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) != 0) return;
  subsystems_ = true;
  // The search runs only here, and a controller without rumble is closed again. Haptic devices are
  // tried only if no controller was kept.
  for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* c = SDL_GameControllerOpen(i);
    if (c && SDL_GameControllerHasRumble(c)) controller_ = c;
    else if (c) SDL_GameControllerClose(c);
  }
  for (int i = 0; i < SDL_NumHaptics() && !controller_ && !haptic_; ++i) {
    SDL_Haptic* h = SDL_HapticOpen(i);
    if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) haptic_ = h;
    else if (h) SDL_HapticClose(h);
  }
}

SdlHaptics::~SdlHaptics() {
  // Devices are closed before the subsystems they belong to are shut down.
  if (controller_) SDL_GameControllerClose(controller_);
  if (haptic_) SDL_HapticClose(haptic_);
  if (subsystems_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
}

void SdlHaptics::Play(HapticType type) {
  if (!hasDevice()) return;
  sequencer_.Start(type, SDL_GetTicks64());
  // Fires the pulse at 0 ms now instead of at the end of the frame. For Success started at 1000,
  // the second follows in the first EndFrame at 1110 or later.
  EndFrame();
}

void SdlHaptics::EndFrame() {
  if (sequencer_.idle()) return;
  sequencer_.Pump(SDL_GetTicks64(), [this](const HapticPulse& p) { Fire(p); });
}

void SdlHaptics::Fire(const HapticPulse& pulse) {
  const float strength = std::clamp(pulse.strength, 0.0f, 1.0f);
  if (controller_) {
    // The clamp keeps the product within 16 bits; strength 0.5 gives 32767, sent to both motors.
    const auto level = Uint16(strength * 0xFFFF);
    SDL_GameControllerRumble(controller_, level, level, pulse.lengthMs);
  } else if (haptic_) {
    SDL_HapticRumblePlay(haptic_, strength, pulse.lengthMs);
  }
}

namespace platform {

Haptics& HapticDevice() { return g_installed ? *g_installed : g_silent; }
// The pointer is kept as given, so reset it with nullptr before the installed object is destroyed.
void SetHaptics(Haptics* haptics) { g_installed = haptics; }

}  // namespace platform

}  // namespace engine
