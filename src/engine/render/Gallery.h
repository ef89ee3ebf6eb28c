#pragma once
// `lanebeat gallery OUT_DIR`: every drawn picture, the canvas widgets and every character's animations as
// PNGs for review. Modules add their pages with a section; the command runs each in turn on a headless
// renderer whose atlas already holds the game's art.
//
// A section registered by a static LANEBEAT_GALLERY_SECTION must live in a file the program links anyway
// (static libraries drop unreferenced files); otherwise call RegisterGallerySection from code that runs.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Renderer;

struct GallerySection {
  std::string name;  // also the sub-folder of OUT_DIR its pictures go to
  // Writes PNGs into `dir` (already created). Returns false after logging what failed.
  std::function<bool(Renderer& renderer, const std::filesystem::path& dir)> run;
};

std::vector<GallerySection>& GallerySections();
inline void RegisterGallerySection(GallerySection section) { GallerySections().push_back(std::move(section)); }

struct GallerySectionRegistration {
  explicit GallerySectionRegistration(GallerySection s) { RegisterGallerySection(std::move(s)); }
};

}  // namespace engine

#define LANEBEAT_GALLERY_CONCAT2(a, b) a##b
#define LANEBEAT_GALLERY_CONCAT(a, b) LANEBEAT_GALLERY_CONCAT2(a, b)
// LANEBEAT_GALLERY_SECTION({"characters", [](engine::Renderer& r, const std::filesystem::path& dir) { ... }});
#define LANEBEAT_GALLERY_SECTION(...)                                                \
  static ::engine::GallerySectionRegistration LANEBEAT_GALLERY_CONCAT(gallerySection_, \
                                                                      __LINE__)(::engine::GallerySection __VA_ARGS__)
