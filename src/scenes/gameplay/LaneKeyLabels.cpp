/*
 * Each LateUpdate compares the last used device and the key map with what was shown before,
 * rewrites the labels on a change, then moves the visible ones to their lanes.
 */
#include "scenes/gameplay/LaneKeyLabels.h"

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/input/Input.h"
#include "engine/object/Object.h"
#include "scenes/gameplay/LaneHitArea.h"
#include "screens/PopupSetting.h"

std::string LaneKeyLabels::LabelOf(const engine::LaneKeyMap& map, int lane) {
  // Each lane needs two keys in the map, and the lane is not range-checked: pass 0 to 3.
  const auto& keys = map.keys[size_t(lane)];
  return engine::LaneKeyMap::KeyLabel(keys[0]) + " \xC2\xB7 " + engine::LaneKeyMap::KeyLabel(keys[1]);
}

void LaneKeyLabels::LateUpdate() {
  const engine::Input* input = engine::Input::Current();
  const bool show = input && input->lastDevice() == engine::Input::Device::Keyboard;
  const bool mapChanged = input && !(input->laneMap() == shownMap_);
  // placed_ starts false, which forces a first pass. It also stays false while the labels are
  // hidden, so the pass repeats and keeps them inactive; once they are shown and placed, only a
  // change brings it back.
  if (show != shown_ || (show && mapChanged) || !placed_) {
    for (int lane = 0; lane < 4; ++lane) {
      engine::Text* t = lsKeyLabel[size_t(lane)].get();
      if (!t) continue;
      t->object().SetActive(show);
      if (show && input) {
        t->text = LabelOf(input->laneMap(), lane);
        t->style.size = PopupSetting::CaptionSize(t->text, kLabelWidth, kLabelTextSize);
      }
    }
    if (input) shownMap_ = input->laneMap();
    shown_ = show;
    placed_ = false;
  }
  if (!show) return;
  // Where the lanes are on the canvas depends on the window's shape, which may change.
  for (int lane = 0; lane < 4; ++lane) {
    engine::Text* t = lsKeyLabel[size_t(lane)].get();
    if (!t) continue;
    const engine::Vec2 at = LaneHitArea::WorldToCanvas({laneX[size_t(lane)], kLabelY});
    auto* rt = t->object().GetComponent<engine::RectTransform>();
    if (rt) rt->anchorMin = rt->anchorMax = {0, 0};
    t->object().transform.localPosition = {at.x, at.y, 0};
  }
  placed_ = true;
}
