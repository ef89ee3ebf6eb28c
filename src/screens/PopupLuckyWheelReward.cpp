/*
 * Fills the reward panel from the arguments of Show: picture, amount and the extra mark. A widget
 * whose handle is empty is skipped, and Show gives nullptr when no panel can be made.
 */
#include "screens/PopupLuckyWheelReward.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/object/Object.h"
#include "ui/GUIManager.h"

PopupLuckyWheelReward* PopupLuckyWheelReward::Show(int typeReward, int count, bool show2Reward) {
  GUIManager* gui = GUIManager::Instance();
  auto* panel = gui ? gui->NewPanel<PopupLuckyWheelReward>(UI_PANEL::PopupLuckyWheelReward) : nullptr;
  if (!panel) return nullptr;
  panel->OnAppear(typeReward, count, show2Reward);
  return panel;
}

void PopupLuckyWheelReward::OnAppear(int typeReward, int count, bool show2Reward) {
  UIPanel::OnAppear(0);
  if (engine::Image* img = imgReward.get()) {
    // Any kind other than 0 takes the gold picture, so the index stays within the two names.
    img->SetSprite(sprReward[typeReward == 0 ? 0 : 1]);
    img->SetNativeSize();
  }
  if (engine::Text* t = txtReawrd.get()) t->text = "+" + std::to_string(count);
  if (engine::Object* o = obj2Reward.get()) o->SetActive(show2Reward);
}
