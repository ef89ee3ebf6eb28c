// The reward popup: a glowing picture of what was won, "+amount" under it, a small heart beside the gold when
// a life came with it, and a button to collect.

#include "scenes/panels/PanelBuild.h"
#include "scenes/panels/PanelTemplates.h"
#include "screens/PopupLuckyWheelReward.h"

namespace scenes::panels {
namespace {

using engine::Object;

void Content(PopupLuckyWheelReward& popup, Object& root) {
  engine::Handle<PopupLuckyWheelReward> self(&popup);
  Dim(root, 0.7f);
  Object* box = Element(root, "groupBox", {0, 0}, {820, 860});
  Sliced(*box, "panel");
  Object* badge = Element(*box, "groupTitle", {0, 380}, {600, 140});
  Sliced(*badge, "button_yellow");
  Label(*Stretched(*badge, "txtTitle"), "You got", 72, pal::kCream);

  Picture(*Element(*box, "imgGlow", {0, 110}, {460, 460}), "circle_soft", pal::kGold.WithAlpha(0.6f))->raycastTarget =
      false;
  Object* reward = Element(*box, "imgReward", {0, 110}, {128, 128});
  reward->transform.localScale = {2, 2, 1};
  popup.imgReward = Picture(*reward, popup.sprReward[1].c_str());
  Object* second = Element(*box, "obj2Reward", {210, 10}, {150, 150});
  Picture(*second, "icon_life");
  Label(*Element(*second, "txtPlusOne", {0, -95}, {200, 70}), "+1", 52, pal::kPink);
  popup.obj2Reward = second;

  popup.txtReawrd = NumberLabel(*Element(*box, "txtReawrd", {0, -170}, {700, 130}), "+0", 110, pal::kGold);

  popup.backKeyButton = CaptionButton(*box, "Close", "Collect", {0, -340}, {480, 150}, "button_green", [self] {
    if (self) self->Close();
  }, 64);
}

}  // namespace

engine::Prefab PopupLuckyWheelRewardTemplate() {
  return PanelShell<PopupLuckyWheelReward>(
      UI_PANEL::PopupLuckyWheelReward, UIPanel::ANIM_IN::FROM_SCALE, UIPanel::ANIM_OUT::TO_SCALE, 0.3f, 0.2f, Content);
}

}  // namespace scenes::panels
