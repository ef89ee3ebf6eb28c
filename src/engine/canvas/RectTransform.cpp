/*
 * Works out an element's size and placement from its anchors, pivot and sizeDelta against the
 * parent's rectangle, or against the whole canvas when the parent has no RectTransform. Nothing is
 * cached: sizes and matrices climb the parent chain on each call, so a change to an ancestor shows
 * at the next query. LocalMatrix goes up one level, and CanvasMatrix chains those steps for hit
 * tests.
 */
#include "engine/canvas/RectTransform.h"

#include "engine/canvas/CanvasSpace.h"
#include "engine/object/Object.h"

namespace engine {

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
}

void RectTransform::SetAnchorPoint(Vec2 point, Vec2 newSize) {
  anchorMin = anchorMax = pivot = point;
  sizeDelta = newSize;
}

RectTransform* RectTransform::parentRectTransform() const {
  Object* p = object().parent();
  return p ? p->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::parentRect() const {
  if (RectTransform* p = parentRectTransform()) return p->rect();
  Vec2 c = canvas_space::CanvasSize();
  return {0, 0, c.x, c.y};
}

Vec2 RectTransform::size() const {
  Rect pr = parentRect();
  return {pr.width * (anchorMax.x - anchorMin.x) + sizeDelta.x, pr.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

void RectTransform::SetSize(Vec2 newSize) {
  Rect pr = parentRect();
  // The reverse of size(): in a parent 400 wide with anchors 0 and 1, asking for 300 stores -100.
  sizeDelta = {newSize.x - pr.width * (anchorMax.x - anchorMin.x), newSize.y - pr.height * (anchorMax.y - anchorMin.y)};
}

Rect RectTransform::rect() const {
  Vec2 s = size();
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Affine2D RectTransform::LocalMatrix() const {
  Rect pr = parentRect();
  // The anchor point: where the pivot would sit with a zero local position.
  Vec2 lo{pr.x + anchorMin.x * pr.width, pr.y + anchorMin.y * pr.height};
  Vec2 hi{pr.x + anchorMax.x * pr.width, pr.y + anchorMax.y * pr.height};
  // A parent spanning -200 to 200 with anchors 0 and 1 and pivot 0.5 gives an anchor at 0.
  Vec2 anchor{Lerp(lo.x, hi.x, pivot.x), Lerp(lo.y, hi.y, pivot.y)};
  const Transform& t = transform();
  return Affine2D::TRS(anchor + t.localPosition.xy(), t.localEulerAngles.z,
                       {t.localScale.x, t.localScale.y});
}

Affine2D RectTransform::CanvasMatrix() const {
  Affine2D m = LocalMatrix();
  // Each parent multiplies from the left, so the element's own matrix applies first.
  for (RectTransform* p = parentRectTransform(); p; p = p->parentRectTransform()) m = p->LocalMatrix() * m;
  return m;
}

Vec2 RectTransform::CanvasCenter() const { return CanvasMatrix().Apply(rect().Center()); }

bool RectTransform::ContainsCanvasPoint(Vec2 canvasPoint) const {
  Affine2D m = CanvasMatrix();
  float det = m.a * m.d - m.b * m.c;
  if (std::fabs(det) < 1e-12f) return false;  // scaled to nothing: nothing to hit
  return rect().Contains(m.Inverse().Apply(canvasPoint));
}

}  // namespace engine
