// The game run's window and headless seams: the renderer (window or software surface) with the game's art,
// and an input system when none is running yet.

#include <memory>

#include "app/GameRun.h"
#include "app/RegisterGame.h"
#include "engine/input/Input.h"
#include "engine/object/Log.h"
#include "scenes/art/GameRenderer.h"

namespace app {
namespace {

// Held by the seams, one run at a time; the next run's set-up replaces them. They outlive the run's engine,
// which never touches its systems after it is gone.
struct RunGraphics {
  std::unique_ptr<engine::Input> input;
  std::unique_ptr<engine::Renderer> renderer;
};

bool Start(RunGraphics& g, engine::Engine& engine, const GameRunOptions& options, bool headless) {
  g.renderer.reset();
  g.input.reset();
  if (engine::Renderer::Current()) return true;  // an earlier seam made one
  if (!engine::Input::Current()) {
    g.input = std::make_unique<engine::Input>(!headless);
    engine.AddSystem(g.input.get());
  }
  art::GameRendererOptions ro;
  ro.headless = headless;
  ro.width = options.windowWidth;  // headless: the screenshots' size
  ro.height = options.windowHeight;
  ro.fullscreen = options.fullscreen && !headless;
  std::string error;
  g.renderer = art::StartGameRenderer(engine, ro, error);
  if (!g.renderer) {
    engine::log::Error("lanebeat: " + error);
    if (g.input) engine.RemoveSystem(g.input.get());
    g.input.reset();
    return false;
  }
  return true;
}

}  // namespace

void InstallRenderSetup(GameRunSeams& seams) {
  auto graphics = std::make_shared<RunGraphics>();
  seams.openWindow = [graphics](engine::Engine& engine, const GameRunOptions& options) {
    return Start(*graphics, engine, options, false);
  };
  seams.setupHeadless = [graphics](engine::Engine& engine, const GameRunOptions& options) {
    Start(*graphics, engine, options, true);
  };
}
}  // namespace app
