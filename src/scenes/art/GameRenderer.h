#pragma once
// The renderer of a game run: the window (or, headless, the software surface) plugged into the engine's
// Render step, with the game's art drawn into its atlas. Keep the returned renderer alive for the whole run;
// destroy it before the engine.

#include <memory>
#include <string>

#include "engine/render/Renderer.h"

namespace art {

struct GameRendererOptions {
  bool headless = false;
  int width = 540;  // --window WxH
  int height = 960;
  bool fullscreen = false;
  bool vsync = true;
};

// nullptr with `error` set when neither the window nor the renderer could be made.
[[nodiscard]] std::unique_ptr<engine::Renderer> StartGameRenderer(engine::Engine& engine,
                                                                  const GameRendererOptions& options,
                                                                  std::string& error);

}  // namespace art
