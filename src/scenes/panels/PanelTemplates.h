#pragma once
// The template of every screen and popup of the game, one per file of this folder (the file's name less
// "Panel.cpp"). RegisterContent (scenes/SceneContent.h) puts each into the game's panel catalogue; a template
// that is made here but not registered there is reported by the panel manager, naming the panel, when a panel
// of that id is asked for.

#include "engine/object/Prefab.h"

namespace scenes::panels {

[[nodiscard]] engine::Prefab FreePlayScreenTemplate();
[[nodiscard]] engine::Prefab LoseScreenTemplate();
[[nodiscard]] engine::Prefab MainScreenTemplate();
[[nodiscard]] engine::Prefab PlayScreenTemplate();
[[nodiscard]] engine::Prefab PopupBuyLifeTemplate();
[[nodiscard]] engine::Prefab PopupDailyRewardTemplate();
[[nodiscard]] engine::Prefab PopupLuckyWheelTemplate();
[[nodiscard]] engine::Prefab PopupLuckyWheelRewardTemplate();
[[nodiscard]] engine::Prefab PopupNoInternetTemplate();
[[nodiscard]] engine::Prefab PopupPauseTemplate();
[[nodiscard]] engine::Prefab PopupQuitTemplate();
[[nodiscard]] engine::Prefab PopupRateTemplate();
[[nodiscard]] engine::Prefab PopupSettingTemplate();
[[nodiscard]] engine::Prefab PopupStartTemplate();
[[nodiscard]] engine::Prefab PopupWarningTemplate();
[[nodiscard]] engine::Prefab StoryModeScreenTemplate();
[[nodiscard]] engine::Prefab WinScreenTemplate();

}  // namespace scenes::panels
