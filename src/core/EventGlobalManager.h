#pragma once
// The global relays through which screens, the gameplay controller and the managers talk.

#include <cstdint>

#include "core/GameConst.h"
#include "core/Singleton.h"
#include "engine/event/Relay.h"

class EventGlobalManager : public Singleton<EventGlobalManager> {
 public:
  // A scene load has started (LoadingManager.LoadScene).
  engine::Relay<> OnStartLoadScene;
  // A scene load has finished, before the scene's action runs.
  engine::Relay<> OnFinishLoadScene;
  engine::Relay<> OnStartPlay;
  engine::Relay<bool> OnEndPlay;  // isPause
  engine::Relay<> OnBackToMenu;
  engine::Relay<bool> OnActiveTarget;  // isActive
  engine::Relay<> OnActiveEffectScore;
  engine::Relay<> OnContinue;
  engine::Relay<int32_t> OnStartEffectBonus;  // lane 0..3
  engine::Relay<> OnEndEffectBonus;
  engine::Relay<> OnUpdateGold;
  engine::Relay<> OnUpdateLife;
  engine::Relay<Setting> OnUpdateSoundMusic;
};
