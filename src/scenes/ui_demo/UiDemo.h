#pragma once
// A small scripted menu scene for review: screens sliding in and out, a settings popup scaling in and out,
// a queued notice dropping from the top and closing by itself, and going back to the main screen. The panel
// manager does all of it; the script only calls the panels' Show, Close and GoBack and takes screenshots.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Gallery.h"

namespace engine {
class Renderer;
}

namespace scenes::ui_demo {

struct Shot {
  double atSeconds;
  std::string file;  // written into the output folder
};

// Runs the script on the current engine with fixed 1/60 s frames and writes one PNG per moment of Shots().
// False after logging what failed. Everything it builds is destroyed before it returns.
bool RenderUiDemo(engine::Renderer& renderer, const std::filesystem::path& outDir);
[[nodiscard]] const std::vector<Shot>& Shots();

// The gallery section "ui_panels".
[[nodiscard]] engine::GallerySection UiDemoGallerySection();

}  // namespace scenes::ui_demo
