#pragma once
// The `lanebeat gallery` pages of the panels, drawn from the game's panel catalogue, which must outlive the
// section: "play_panels" (the play screen and the popups of a game over it) and "reward_panels" (the reward and
// result panels).

#include "engine/render/Gallery.h"

class PanelInstance;

namespace scenes::panels {

[[nodiscard]] engine::GallerySection PlayPanelsGallerySection(const PanelInstance& catalogue);
[[nodiscard]] engine::GallerySection RewardPanelsGallerySection(const PanelInstance& catalogue);

}  // namespace scenes::panels
