#pragma once
// PopupLuckyWheelReward: announces a reward received (wheel, daily reward, lives): the picture of its kind and
// "+" with the amount, with a life mark beside the gold when there are two.

#include <array>
#include <string>

#include "engine/object/Handle.h"
#include "ui/UIPanel.h"

namespace engine {
class Image;
class Object;
class Text;
}  // namespace engine

class PopupLuckyWheelReward : public UIPanel {
 public:
  engine::Handle<engine::Image> imgReward;
  // 0 the life picture, 1 the gold picture.
  std::array<std::string, 2> sprReward{"icon_life", "icon_gold"};
  engine::Handle<engine::Text> txtReawrd;
  engine::Handle<engine::Object> obj2Reward;

  // `typeReward` 0 for a life, 1 for gold.
  static PopupLuckyWheelReward* Show(int typeReward, int count, bool show2Reward);

  using UIPanel::OnAppear;
  [[nodiscard]] UI_PANEL GetID() const override { return UI_PANEL::PopupLuckyWheelReward; }
  void OnAppear(int typeReward, int count, bool show2Reward);
};
