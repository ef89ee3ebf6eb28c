/*
 * Passes a haptic request to the device only while the loaded record allows it.
 */
#include "core/BWVibrate.h"

#include "core/GameManager.h"

void BWVibrate::Haptic(engine::HapticType type) {
  GameManager* manager = GameManager::Instance();
  if (!manager || !manager->Data || !manager->Data->Haptic) return;
  engine::platform::HapticDevice().Play(type);
}
