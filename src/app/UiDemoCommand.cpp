// `lanebeat ui-demo OUT_DIR`: the scripted menu scene (screens sliding, popups scaling and dropping in and
// fading) as screenshots at several moments. The same pictures are the gallery's "ui_panels" section.

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Command.h"
#include "engine/object/Engine.h"
#include "engine/render/Renderer.h"
#include "scenes/art/GameArt.h"
#include "scenes/ui_demo/UiDemo.h"

namespace app {
namespace {

int RunUiDemo(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: lanebeat ui-demo OUT_DIR\n");
    return 2;
  }
  std::filesystem::path out = args[0];
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec) {
    std::fprintf(stderr, "lanebeat ui-demo: cannot create '%s': %s\n", out.string().c_str(), ec.message().c_str());
    return 1;
  }
  engine::Engine engine;
  engine::Renderer renderer;
  engine::RendererConfig config;
  config.headless = true;
  if (!renderer.Init(config)) {
    std::fprintf(stderr, "lanebeat ui-demo: %s\n", renderer.error().c_str());
    return 1;
  }
  art::BuildGameArt(renderer);
  const bool ok = scenes::ui_demo::RenderUiDemo(renderer, out);
  std::printf("ui-demo: %zu screenshots in %s\n", scenes::ui_demo::Shots().size(), out.string().c_str());
  return ok ? 0 : 1;
}

}  // namespace

Command UiDemoCommand() {
  return Command{"ui-demo", "screenshots of panels sliding and fading: ui-demo OUT_DIR", RunUiDemo};
}

}  // namespace app
