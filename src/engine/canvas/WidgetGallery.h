#pragma once
// The canvas widgets' page of `lanebeat gallery` ("widgets"): buttons in each state, a slider, filled images,
// a faded group, styled texts and a scroll list mid-scroll.

#include "engine/render/Gallery.h"

namespace engine {

[[nodiscard]] GallerySection WidgetGallerySection();

}  // namespace engine
