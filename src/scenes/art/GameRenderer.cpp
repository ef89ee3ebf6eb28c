/*
 * Sets up a renderer from the run's options, fills its atlas with the art and hands it to the
 * engine. Nothing reaches the engine unless Init succeeds, so a failed start leaves no system
 * behind.
 */
#include "scenes/art/GameRenderer.h"

#include "engine/object/Log.h"
#include "scenes/art/GameArt.h"

namespace art {

std::unique_ptr<engine::Renderer> StartGameRenderer(engine::Engine& engine, const GameRendererOptions& options,
                                                    std::string& error) {
  auto renderer = std::make_unique<engine::Renderer>();
  engine::RendererConfig config;
  config.headless = options.headless;
  config.width = options.width;
  config.height = options.height;
  config.fullscreen = options.fullscreen;
  config.vsync = options.vsync;
  config.fitPortrait = true;
  config.needsDisplay = !options.headless;
  if (!renderer->Init(config)) {
    error = renderer->error();
    return nullptr;
  }
  renderer->clearColor = palette::kNight;
  int pictures = BuildGameArt(*renderer);
  engine::log::Info("[Art] " + std::to_string(pictures) + " pictures ready");
  // The engine gets a bare pointer while the caller owns the renderer, so letting the result go
  // early would leave that pointer dangling.
  engine.AddSystem(renderer.get());
  return renderer;
}

}  // namespace art
