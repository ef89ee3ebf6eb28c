/*
 * Fills one day cell from plain values, skipping widgets that are not linked, so it can be called
 * again whenever the state of the day changes.
 */
#include "screens/DailyRewardItem.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/object/Object.h"

void DailyRewardItem::Init(int day, int reward, int rewardType, bool canClaim, bool active) {
  if (engine::Text* t = txtDay.get()) t->text = "Day " + std::to_string(day);
  if (engine::Text* t = txtReward.get()) t->text = std::to_string(reward);
  if (engine::Image* img = imgReward.get()) {
    // Type 0 picks the first picture and other values the second, so the index stays inside the
    // array.
    img->SetSprite(sprReward[rewardType == 0 ? 0 : 1]);
    img->SetNativeSize();
  }
  if (engine::Object* o = objClaimed.get()) o->SetActive(!canClaim);
  if (engine::Object* o = objActive.get()) o->SetActive(active);
}
