#pragma once
// The whole game registered as main registers it, for fixtures that build the game's scenes or panels.

#include <vector>

#include "app/RegisterGame.h"
#include "engine/object/Prefab.h"

struct RegisteredGame {
  RegisteredGame() { app::RegisterGame(registry); }
  RegisteredGame(const RegisteredGame&) = delete;
  RegisteredGame& operator=(const RegisteredGame&) = delete;

  app::GameRegistry registry;
};

// Every panel template the game registers, in its order.
inline std::vector<engine::Prefab> GamePanelTemplates() {
  RegisteredGame game;
  return game.registry.content.panels.Instances;
}
