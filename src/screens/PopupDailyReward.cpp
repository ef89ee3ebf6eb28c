/*
 * Shows a row of seven day cells and pays out the one that is due. DailyRewardCount, the number of
 * claims so far, decides everything: which cell is next, which day numbers the row carries and
 * whether the first run's mixed rewards or the later gold-only ones apply. Init derives the
 * display from the saved record, and OnClickClaim pays, updates the record and runs Init again to
 * move the row on.
 */
#include "screens/PopupDailyReward.h"

#include "core/Database.h"
#include "core/EventGlobalManager.h"
#include "core/GameManager.h"
#include "engine/canvas/Button.h"
#include "engine/object/Object.h"
#include "engine/object/Saturating.h"
#include "engine/platform/Platform.h"
#include "screens/DailyRewardItem.h"
#include "screens/MainScreen.h"
#include "screens/PopupLuckyWheelReward.h"
#include "screens/PopupWarning.h"
#include "ui/GUIManager.h"

namespace {

GameData* Data() {
  GameManager* gm = GameManager::Instance();
  return gm ? gm->Data.get() : nullptr;
}

}  // namespace

PopupDailyReward* PopupDailyReward::Show() {
  GUIManager* gui = GUIManager::Instance();
  PopupDailyReward* panel = gui ? gui->NewPanel<PopupDailyReward>(UI_PANEL::PopupDailyReward) : nullptr;
  if (!panel) return nullptr;
  panel->OnAppear();
  return panel;
}

void PopupDailyReward::OnAppear() {
  UIPanel::OnAppear(0);
  Init();
}

bool PopupDailyReward::CanClaimAt(engine::DateTime lastClaim, engine::DateTime now) {
  return GameData::OnLaterDate(lastClaim, now);
}

void PopupDailyReward::Init() {
  GameData* data = Data();
  if (!data) return;
  canClaim = data->CanClaimDailyReward(engine::platform::Clock().Now());
  const int count = data->DailyRewardCount;
  indexClaimed = count % kDays;
  // With 9 claims made, indexClaimed is 2 and first is 8: the cells read days 8 to 14, and the
  // third, day 10, is due and pays 3 × 5000 = 15000.
  const int first = (count / kDays) * kDays + 1;
  const bool laterRun = count >= kDays;
  if (engine::Object* o = objRewardLifeDay7.get()) o->SetActive(!laterRun);
  if (engine::Object* o = txtFooter.get()) o->SetActive(canClaim);
  for (int i = 0; i < kDays; ++i) {
    DailyRewardItem* item = lsRewardItem[size_t(i)].get();
    if (!item) continue;
    const int day = laterRun ? first + i : i + 1;
    const int reward = laterRun ? (i + 1) * GOLD_PER_DAY : lsReward[size_t(i)];
    // Type 0 is a life and 1 is gold, the same codes PopupLuckyWheelReward::Show gets below; only
    // day 2 of the first run is a life alone.
    const int rewardType = (!laterRun && i == 1) ? 0 : 1;
    item->Init(day, reward, rewardType, i >= indexClaimed, canClaim && i == indexClaimed);
  }
  engine::Handle<PopupDailyReward> self(this);
  for (int i = 0; i < kDays; ++i) {
    DailyRewardItem* item = lsRewardItem[size_t(i)].get();
    engine::Button* claim = item ? item->btnClaim.get() : nullptr;
    if (!claim) continue;
    // Init runs again after a claim, so the old listener has to go first; otherwise the cell just
    // claimed would still react and the due one could call twice.
    claim->onClick.RemoveAllListenersOf(this);
    if (i == indexClaimed) {
      claim->onClick.AddListener(this, [self] {
        if (PopupDailyReward* p = self.get()) p->OnClickClaim();
      });
    }
  }
}

void PopupDailyReward::OnClickClaim() {
  if (!canClaim) {
    PopupWarning::Show(kComebackTomorrow, kWarningSeconds);
    return;
  }
  GameData* data = Data();
  if (!data) return;
  // Both are read before the count goes up, because the payout belongs to the day being claimed
  // and not to the next one.
  const int count = data->DailyRewardCount;
  const int i = indexClaimed;
  data->DailyRewardCount += 1;
  data->TimeClaimDailyReward = engine::platform::Clock().Now();

  EventGlobalManager* events = EventGlobalManager::Instance();
  // Plain gold covers every later run and the first run's days other than 2 and 7. Claim number 7
  // still has count 6, so it takes the last branch and gives 50000 gold with one life.
  if (count >= kDays || (i != 1 && i != 6)) {
    const int amount = count >= kDays ? (i + 1) * GOLD_PER_DAY : lsReward[size_t(i)];
    data->Gold = engine::AddSaturated(data->Gold, amount);
    if (events) events->OnUpdateGold.Dispatch();
    PopupLuckyWheelReward::Show(1, amount, false);
  } else if (i == 1) {
    data->LifeCount = engine::AddSaturated(data->LifeCount, 1);
    if (events) events->OnUpdateLife.Dispatch();
    PopupLuckyWheelReward::Show(0, 1, false);
  } else {
    data->Gold = engine::AddSaturated(data->Gold, lsReward[6]);
    data->LifeCount = engine::AddSaturated(data->LifeCount, 1);
    if (events) {
      events->OnUpdateLife.Dispatch();
      events->OnUpdateGold.Dispatch();
    }
    PopupLuckyWheelReward::Show(1, lsReward[6], true);
  }
  Database::SaveData();
  // Reads the new claim time and count, which refreshes canClaim and moves the due cell one on;
  // after the seventh claim it starts the row again at day 8.
  Init();
  if (MainScreen* main = MainScreen::Instance().get()) main->UpdateNotification();
}
