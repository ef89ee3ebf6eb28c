#pragma once
// Haptic feedback that honours the player's haptics setting.

#include "engine/platform/Haptics.h"

class BWVibrate {
 public:
  BWVibrate() = default;

  // Plays the device's haptic pattern of `type` when the saved record has haptics on (GameData.Haptic);
  // nothing when they are off, when no record is loaded, or where the device has no haptics.
  static void Haptic(engine::HapticType type);
};
