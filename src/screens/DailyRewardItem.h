#pragma once
// DailyRewardItem: one day cell of the daily reward popup.

#include <array>
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {
class Button;
class Image;
class Object;
class Text;
}  // namespace engine

class DailyRewardItem : public engine::Component {
 public:
  engine::Handle<engine::Text> txtDay;
  engine::Handle<engine::Image> imgReward;
  engine::Handle<engine::Text> txtReward;
  engine::Handle<engine::Object> objClaimed;
  engine::Handle<engine::Object> objActive;
  engine::Handle<engine::Button> btnClaim;
  // 0 the life picture, 1 the gold picture.
  std::array<std::string, 2> sprReward{"icon_life", "icon_gold"};

  // `canClaim` false shows the claimed mark (the day is behind); `active` highlights the day to claim now.
  void Init(int day, int reward, int rewardType, bool canClaim, bool active);
};
