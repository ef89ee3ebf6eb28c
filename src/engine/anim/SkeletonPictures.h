#pragma once
// SkeletonPictures: a figure's shapes painted once into one picture page, for renderers that filter textures.
//
// On a GPU renderer a skeleton's vector shapes are hundreds of triangles each (edge bands, strokes), and the
// cost of a frame follows the triangles. Painted once per figure and drawing scale into a page (each slot's
// stroke and fill, in its bone space, with the same edge smoothing the shapes get on screen), each shape
// slot is one textured quad of that page: a whole figure is a handful of triangles in one render call.
//
// Pages are painted at twice the scale the figure is drawn at (scales grouped in quarter octaves), so the
// pictures stay sharp as bones scale a little and when the window grows a step; a figure drawn at a new scale
// gets a new page. The pages belong to the renderer's atlas and go with it.

#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/render/Renderer.h"

namespace engine::anim {

struct SlotPicture {
  bool valid = false;  // false: the slot has no shape (or it could not be painted); draw it as before
  Rect local{};        // the picture's rectangle in the slot's bone space (y up)
  Vec2 uvLowerLeft{}, uvUpperRight{};
};

class SkeletonPictures {
 public:
  // The page of `data` for drawing at `pixelsPerUnit` (skeleton units to screen pixels); painted on first
  // use. nullptr when `renderer` does not filter textures, or the page cannot be made.
  [[nodiscard]] static const SkeletonPictures* For(Renderer& renderer, const std::shared_ptr<const SkeletonData>& data,
                                                   float pixelsPerUnit);
  // Paints a page for `data` at `pageScale` pixels per unit, with edges `feather` page pixels wide. Shapes only:
  // picture slots stay invalid. nullptr when it does not fit in the largest page.
  [[nodiscard]] static std::unique_ptr<SkeletonPictures> Paint(Renderer& renderer, const SkeletonData& data,
                                                               float pageScale, float feather);

  SDL_Texture* texture = nullptr;  // owned by the renderer's atlas
  std::vector<SlotPicture> slots;  // by slot index
  float pageScale = 0;
};

}  // namespace engine::anim
