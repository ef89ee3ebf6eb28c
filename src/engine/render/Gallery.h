#pragma once
// `lanebeat gallery OUT_DIR`: every drawn picture, the canvas widgets and every character's animations as
// PNGs for review. Modules make their pages as sections; the game registers them with its content and the
// command runs each in turn on a headless renderer whose atlas already holds the game's art.

#include <filesystem>
#include <functional>
#include <string>

namespace engine {

class Renderer;

struct GallerySection {
  std::string name;  // also the sub-folder of OUT_DIR its pictures go to
  // Writes PNGs into `dir` (already created). Returns false after logging what failed.
  std::function<bool(Renderer& renderer, const std::filesystem::path& dir)> run;
};

}  // namespace engine
