// Fills the game run's window and headless seams: the renderer (window or software surface) with the
// game's art, and an input system when none is running yet. Any seam set before is kept and runs first.

#include <memory>

#include "app/GameRun.h"
#include "app/RegisterGame.h"
#include "engine/input/Input.h"
#include "engine/object/Log.h"
#include "scenes/art/GameRenderer.h"

namespace app {
namespace {

// One run at a time; the next run's set-up replaces them. They outlive the run's engine, which never
// touches its systems after it is gone.
struct RunGraphics {
  std::unique_ptr<engine::Input> input;
  std::unique_ptr<engine::Renderer> renderer;
};
RunGraphics& Graphics() {
  static RunGraphics graphics;
  return graphics;
}

bool Start(engine::Engine& engine, const GameRunOptions& options, bool headless) {
  RunGraphics& g = Graphics();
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
  auto previousWindow = seams.openWindow;
  seams.openWindow = [previousWindow](engine::Engine& engine, const GameRunOptions& options) {
    if (previousWindow && !previousWindow(engine, options)) return false;
    return Start(engine, options, false);
  };
  auto previousHeadless = seams.setupHeadless;
  seams.setupHeadless = [previousHeadless](engine::Engine& engine, const GameRunOptions& options) {
    if (previousHeadless) previousHeadless(engine, options);
    Start(engine, options, true);
  };
}

}  // namespace app
