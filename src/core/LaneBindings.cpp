/*
 * Carries the lane bindings between the saved record, which holds them as names, and the input
 * system, which takes a LaneKeyMap. Keys and buttons are handled separately in both directions, so
 * a refused button list does not cost the player the saved keys. Apply needs a loaded record,
 * which is why start-up calls it after LoadGameData.
 */
#include "core/LaneBindings.h"

#include "core/GameManager.h"
#include "engine/input/Input.h"
#include "engine/object/Log.h"

namespace LaneBindings {

engine::LaneKeyMap FromData(const GameData& data) {
  engine::LaneKeyMap map;
  if (!data.LaneKeys.empty()) {
    // A returned value is the reason for a refusal; an empty result means the names were taken.
    if (auto why = map.SetKeyNames(data.LaneKeys)) {
      engine::log::Warning("settings: the saved lane keys are not used (" + *why +
                           "); the lanes play on the default keys until they are bound again on the controls page");
    }
  }
  if (!data.LaneButtons.empty()) {
    if (auto why = map.SetButtonNames(data.LaneButtons)) {
      engine::log::Warning("settings: the saved lane buttons are not used (" + *why +
                           "); the lanes play on the default buttons until they are bound again on the controls page");
    }
  }
  return map;
}

void Store(GameData& data, const engine::LaneKeyMap& map) {
  // The defaults are stored as nothing, so a later change of the defaults reaches players who kept them.
  const engine::LaneKeyMap defaults;
  data.LaneKeys = map.keys == defaults.keys ? std::vector<std::string>{} : map.KeyNames();
  data.LaneButtons = map.buttons == defaults.buttons ? std::vector<std::string>{} : map.ButtonNames();
}

void Apply() {
  GameManager* manager = GameManager::Instance();
  engine::Input* input = engine::Input::Current();
  // Without a record or an input system nothing is set, and the map in use stays as it is.
  if (!manager || !manager->Data || !input) return;
  input->SetLaneMap(FromData(*manager->Data));
}

}  // namespace LaneBindings
