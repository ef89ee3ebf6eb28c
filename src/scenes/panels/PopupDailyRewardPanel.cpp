// The daily reward popup: seven day cells, four on the first row and three on the second with the seventh
// day wide, each with its day, picture and amount. The day to claim now glows; days behind show a tick.

#include "scenes/panels/PanelBuild.h"
#include "scenes/panels/PanelTemplates.h"
#include "screens/DailyRewardItem.h"
#include "screens/PopupDailyReward.h"

namespace scenes::panels {
namespace {

using engine::Object;
using engine::Vec2;

DailyRewardItem* Cell(Object& box, int index, Vec2 centre, Vec2 size) {
  Object* cell = Element(box, "lsRewardItem" + std::to_string(index), centre, size);
  auto* item = cell->AddComponent<DailyRewardItem>();

  Object* active = Element(*cell, "objActive", {0, 0}, {size.x + 36, size.y + 36});
  Sliced(*active, "button_yellow")->raycastTarget = false;
  item->objActive = active;

  Object* body = Stretched(*cell, "btnClaim");
  Sliced(*body, "panel_dark");
  item->btnClaim = body->AddComponent<engine::Button>();

  item->txtDay = Label(*Element(*body, "txtDay", {0, size.y / 2 - 42}, {size.x - 20, 64}), "Day 1", 44, pal::kCream);
  item->imgReward = Picture(*Element(*body, "imgReward", {0, 8}, {128, 128}), item->sprReward[1].c_str());
  item->imgReward->raycastTarget = false;
  item->txtReward =
      NumberLabel(*Element(*body, "txtReward", {0, -size.y / 2 + 44}, {size.x - 16, 64}), "0", 46, pal::kGold);

  Object* claimed = Stretched(*cell, "objClaimed");
  Sliced(*claimed, "panel_dark")->color = engine::Color(0.05f, 0.04f, 0.12f, 0.72f);
  Label(*Element(*claimed, "txtTick", {0, 8}, {160, 160}), "\u2713", 130, pal::kLime);
  item->objClaimed = claimed;
  return item;
}

void Content(PopupDailyReward& popup, Object& root) {
  engine::Handle<PopupDailyReward> self(&popup);
  Dim(root);
  Object* box = Element(root, "groupBox", {0, 0}, {1020, 1120});
  Sliced(*box, "panel");
  Object* badge = Element(*box, "groupTitle", {0, 520}, {660, 150});
  Sliced(*badge, "button_green");
  Label(*Stretched(*badge, "txtTitle"), "Daily Reward", 80, pal::kCream);
  popup.backKeyButton = IconButton(*box, "Close", "icon_close", {440, 520}, {120, 120}, [self] {
    if (self) self->Close();
  });
  Label(*Element(*box, "txtHint", {0, 370}, {900, 80}), "Come back every day for bigger prizes!", 44, pal::kCream,
        false);

  Object* footer = Element(*box, "txtFooter", {0, -455}, {900, 70});
  Label(*footer, "Tap the glowing day to claim it", 40, pal::kGold, false);
  popup.txtFooter = footer;

  const Vec2 cellSize{210, 300};
  for (int i = 0; i < 4; ++i) {
    popup.lsRewardItem[size_t(i)] = Cell(*box, i, {-345.0f + 230.0f * float(i), 130}, cellSize);
  }
  popup.lsRewardItem[4] = Cell(*box, 4, {-345, -200}, cellSize);
  popup.lsRewardItem[5] = Cell(*box, 5, {-115, -200}, cellSize);
  DailyRewardItem* seventh = Cell(*box, 6, {230, -200}, {440, 300});
  popup.lsRewardItem[6] = seventh;

  // The extra life of the first week's seventh day, beside its gold.
  Object* life = Element(seventh->btnClaim->object(), "objRewardLifeDay7", {130, 8}, {110, 110});
  Picture(*life, "icon_life")->raycastTarget = false;
  Label(*Element(*life, "txtPlusOne", {50, -50}, {90, 60}), "+1", 40, pal::kPink);
  popup.objRewardLifeDay7 = life;  // drawn under the cell's claimed mark, which comes after the cell body
}

}  // namespace

engine::Prefab PopupDailyRewardTemplate() {
  return PanelShell<PopupDailyReward>(UI_PANEL::PopupDailyReward, UIPanel::ANIM_IN::FROM_SCALE,
      UIPanel::ANIM_OUT::TO_SCALE, 0.3f, 0.2f, Content);
}

}  // namespace scenes::panels
