#pragma once
// The lane keys and gamepad buttons of the saved settings, and the input system's map made from them.

#include "core/GameData.h"
#include "engine/input/LaneKeyMap.h"

namespace LaneBindings {

// The saved bindings; members that are empty or cannot be read give the defaults (the latter is logged).
[[nodiscard]] engine::LaneKeyMap FromData(const GameData& data);
void Store(GameData& data, const engine::LaneKeyMap& map);
// Gives the input system in use the saved bindings of the game's record.
void Apply();

}  // namespace LaneBindings
