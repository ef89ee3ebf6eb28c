#pragma once
// RectTransform: the rectangle of an interface element inside its parent's rectangle.
//
// The object's Transform keeps the local position (the pivot's offset from the anchor point), rotation and
// scale; this component adds anchors, pivot and size. With the default centred anchors and pivot the local
// position reads as an offset from the parent's centre. An element whose parent has no RectTransform sits in
// the whole canvas (origin lower-left, y up, CanvasSize() units).

#include "engine/object/Component.h"
#include "engine/object/Math.h"

namespace engine {

class RectTransform : public Component {
 public:
  // Corners of the parent rectangle the element's corners follow, 0..1 from the parent's lower-left.
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  // The point the element rotates and scales about, 0..1 of its own rectangle.
  Vec2 pivot{0.5f, 0.5f};
  // Size added to the anchored span: with anchorMin == anchorMax this is the size itself.
  Vec2 sizeDelta{100, 100};

  // Anchors (0,0)-(1,1), no extra size: the element covers its parent.
  void Stretch();
  // Anchors and pivot at `point` (both), with `size`.
  void SetAnchorPoint(Vec2 point, Vec2 size);

  [[nodiscard]] Vec2 size() const;
  // Changes sizeDelta so that the element ends up `size` big; anchors stay.
  void SetSize(Vec2 size);
  [[nodiscard]] float width() const { return size().x; }
  [[nodiscard]] float height() const { return size().y; }

  // The element's rectangle in its own space (the pivot at the origin).
  [[nodiscard]] Rect rect() const;
  // The parent's rectangle in the parent's space, and the map from that space to canvas space.
  [[nodiscard]] Rect parentRect() const;
  // Own space → parent space.
  [[nodiscard]] Affine2D LocalMatrix() const;
  // Own space → canvas space (reference units, origin lower-left).
  [[nodiscard]] Affine2D CanvasMatrix() const;
  // The element's centre in canvas space.
  [[nodiscard]] Vec2 CanvasCenter() const;
  // True when `canvasPoint` lies inside the rectangle (rotation and scale included).
  [[nodiscard]] bool ContainsCanvasPoint(Vec2 canvasPoint) const;

  // The RectTransform of the object's parent, or nullptr.
  [[nodiscard]] RectTransform* parentRectTransform() const;
};

}  // namespace engine
