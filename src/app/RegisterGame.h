#pragma once
// Everything the program is made of, registered by one explicit call rather than by objects that run before
// main: the panel templates, the scenes' content and the gallery pages (scenes::RegisterContent), the
// sub-commands, and the game run's seams (the renderer set-up and the frame log).
//
//   app::GameRegistry registry;
//   app::RegisterGame(registry);
//   return app::RunGame(args, registry);
//
// main owns the registry, and so does a test or benchmark that runs the game; it is never copied or moved,
// since builders and commands hold references into it. The lists live only here. The screens' links
// (ScreenLinks, start-up's main screen hook) are the run's: the panel manager's builder sets them on each run.

#include <vector>

#include "app/Command.h"
#include "app/GameRun.h"
#include "scenes/SceneContent.h"

namespace app {

struct GameRegistry {
  scenes::GameContent content;
  std::vector<Command> commands;
  GameRunSeams seams;
};

// Fills `registry` with the whole game.
void RegisterGame(GameRegistry& registry);

// The seams' parts, for RegisterGame: the renderer and input of a windowed or headless run, and the
// LANEBEAT_FRAME_LOG record of every frame (nothing without the variable).
void InstallRenderSetup(GameRunSeams& seams);
void InstallFrameLog(GameRunSeams& seams);

}  // namespace app
