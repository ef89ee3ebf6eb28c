/*
 * Turns `world` into canvas units through LaneHitArea and writes them to the object's transform,
 * skipping objects without a RectTransform.
 */
#include "scenes/gameplay/WorldPoint.h"

#include "engine/canvas/RectTransform.h"
#include "engine/object/Object.h"
#include "scenes/gameplay/LaneHitArea.h"

void WorldPoint::Place() {
  auto* rt = GetComponent<engine::RectTransform>();
  if (!rt) return;
  const engine::Vec2 at = LaneHitArea::WorldToCanvas(world);
  rt->anchorMin = rt->anchorMax = {0, 0};
  transform().localPosition = {at.x, at.y, 0};
}
