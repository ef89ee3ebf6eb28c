/*
 * Keeps one process-wide list of gallery sections, created on the first call and handed out by
 * reference.
 */
#include "engine/render/Gallery.h"

namespace engine {

std::vector<GallerySection>& GallerySections() {
  static std::vector<GallerySection> sections;
  return sections;
}

}  // namespace engine
