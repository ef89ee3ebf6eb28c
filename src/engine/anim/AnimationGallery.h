#pragma once
// Review pictures of every animation in a skeleton folder, for `lanebeat gallery`: one sheet per skeletal
// figure (a row per animation, a column per moment), a line-up of every character at rest, the play field
// pieces, and the frame animations of the picture opponents.

#include <filesystem>
#include <string>

#include "engine/render/Gallery.h"
#include "engine/render/Renderer.h"

namespace engine::anim {

// Writes the PNGs into `outDir` (created by the caller) using the skeletons of `skeletonDir`
// (assets/skeletons). False after logging what failed; every picture that could be made is still written.
bool RenderAnimationGallery(Renderer& renderer, const std::filesystem::path& outDir, const std::string& skeletonDir);

// The gallery section "animations" running RenderAnimationGallery over `skeletonDir`.
[[nodiscard]] GallerySection AnimationGallerySection(std::string skeletonDir);

}  // namespace engine::anim
