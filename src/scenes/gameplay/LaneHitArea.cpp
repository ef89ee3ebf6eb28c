/*
 * Turns a lane's world rectangle into a canvas rectangle by converting two opposite corners, once
 * on enable and again every LateUpdate, so a resized window is followed. Enabling also registers
 * the Button under the lane's number.
 */
#include "scenes/gameplay/LaneHitArea.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasSpace.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/RectTransform.h"
#include "engine/object/Object.h"
#include "engine/render/Renderer.h"

engine::Vec2 LaneHitArea::WorldToCanvas(engine::Vec2 world) {
  if (engine::Renderer* r = engine::Renderer::Current()) {
    return engine::canvas_space::ScreenToCanvas(r->WorldToScreen().Apply(world));
  }
  // Without a renderer the reference height stands for 10 world units and world (0, 0) falls on
  // the canvas centre.
  const engine::Vec2 ref = engine::canvas_space::kReference;
  const float perUnit = ref.y / 10.0f;
  return {ref.x / 2 + world.x * perUnit, ref.y / 2 + world.y * perUnit};
}

void LaneHitArea::OnEnable() {
  Place();
  if (engine::EventSystem* events = engine::EventSystem::Current()) {
    events->SetLaneButton(lane, GetComponent<engine::Button>());
  }
}

void LaneHitArea::LateUpdate() { Place(); }

void LaneHitArea::Place() {
  auto* rt = GetComponent<engine::RectTransform>();
  if (!rt) return;
  const engine::Vec2 a = WorldToCanvas({world.x, world.y});
  const engine::Vec2 b = WorldToCanvas({world.x + world.width, world.y + world.height});
  // Canvas points count from the corner, so the anchors sit at zero.
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->pivot = {0.5f, 0.5f};
  rt->sizeDelta = {b.x - a.x, b.y - a.y};
  transform().localPosition = {(a.x + b.x) / 2, (a.y + b.y) / 2, 0};
}
