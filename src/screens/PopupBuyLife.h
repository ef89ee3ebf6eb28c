#pragma once
// PopupBuyLife: sells one more heart per game for gold; each life costs 20000 more than the one before.

#include <cstdint>

#include "engine/object/Handle.h"
#include "ui/UIPanel.h"

namespace engine {
class Text;
}

class PopupBuyLife : public UIPanel {
 public:
  static constexpr int32_t kPriceStep = 20000;
  static constexpr int32_t kPriceOffset = 50000;
  static constexpr float kWarningSeconds = 2.0f;
  static constexpr const char* kNotEnoughGold = "Not enough Gold!";

  int32_t gold = 0;
  engine::Handle<engine::Text> txtGold;

  static PopupBuyLife* Show();
  // LifeCount × 20000 − 50000: 70000 with the 6 lives of a new record.
  [[nodiscard]] static int32_t PriceFor(int32_t lifeCount);

  using UIPanel::OnAppear;
  [[nodiscard]] UI_PANEL GetID() const override { return UI_PANEL::PopupBuyLife; }
  void OnAppear();
  void Init();
  void ButtonBuy();
  void ButtonGetMore();
};
