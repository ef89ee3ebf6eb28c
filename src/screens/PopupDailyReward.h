#pragma once
// PopupDailyReward: one reward per calendar day along a row of seven day cells. The first seven claims mix
// gold and lives; every later run of seven pays 5000, 10000, ... 35000 gold. A missed day costs nothing.

#include <array>
#include <cstdint>

#include "engine/object/Handle.h"
#include "engine/platform/DateTime.h"
#include "ui/UIPanel.h"

namespace engine {
class Object;
}

class DailyRewardItem;

class PopupDailyReward : public UIPanel {
 public:
  static constexpr int32_t GOLD_PER_DAY = 5000;
  static constexpr int32_t kDays = 7;
  static constexpr float kWarningSeconds = 2.0f;
  static constexpr const char* kComebackTomorrow = "Please comeback tomorrow!";

  bool canClaim = false;
  int32_t indexClaimed = 0;
  // The first run's amounts: gold, except day 2 (one life) and day 7 (gold and one life).
  std::array<int32_t, 7> lsReward{2500, 1, 5000, 10000, 20000, 30000, 50000};
  std::array<engine::Handle<DailyRewardItem>, 7> lsRewardItem{};
  engine::Handle<engine::Object> objRewardLifeDay7;
  // "Tap the glowing day to claim it": shown only while a day glows.
  engine::Handle<engine::Object> txtFooter;

  static PopupDailyReward* Show();

  using UIPanel::OnAppear;
  [[nodiscard]] UI_PANEL GetID() const override { return UI_PANEL::PopupDailyReward; }
  void OnAppear();
  void Init();
  void OnClickClaim();

  // A claim is possible when the day-of-year numbers of `now` and of the last claim differ (the year is not
  // compared).
  [[nodiscard]] static bool CanClaimAt(engine::DateTime lastClaim, engine::DateTime now);
};
