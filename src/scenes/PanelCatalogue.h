#pragma once
// Every panel template of the game. Each screen or popup file adds its own template with a static
//   static scenes::PanelTemplate registration{MakeWinScreenPrefab()};
// (the game library is linked whole, so such registrations always run). The panel manager's catalogue is
// built from this list when the splash scene is made.

#include <vector>

#include "engine/object/Prefab.h"

namespace scenes {

[[nodiscard]] std::vector<engine::Prefab>& PanelTemplates();

struct PanelTemplate {
  explicit PanelTemplate(engine::Prefab prefab) { PanelTemplates().push_back(std::move(prefab)); }
};

}  // namespace scenes
