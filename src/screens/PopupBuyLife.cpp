/*
 * Sells a life for gold at a price that grows with the saved LifeCount. Init works the price out
 * when the panel appears and again after a purchase, and ButtonBuy checks and charges that same
 * stored figure, so the player pays what the panel shows. A player short of gold can go on to the
 * wheel, which is told to come back here when it closes.
 */
#include "screens/PopupBuyLife.h"

#include "audio/AudioAssistant.h"
#include "core/Database.h"
#include "core/EventGlobalManager.h"
#include "core/GameManager.h"
#include "engine/canvas/Text.h"
#include "engine/object/Saturating.h"
#include "screens/PopupLuckyWheel.h"
#include "screens/PopupLuckyWheelReward.h"
#include "screens/PopupWarning.h"
#include "ui/GUIManager.h"

namespace {

GameData* Data() {
  GameManager* gm = GameManager::Instance();
  return gm ? gm->Data.get() : nullptr;
}

}  // namespace

PopupBuyLife* PopupBuyLife::Show() {
  GUIManager* gui = GUIManager::Instance();
  PopupBuyLife* panel = gui ? gui->NewPanel<PopupBuyLife>(UI_PANEL::PopupBuyLife) : nullptr;
  if (!panel) return nullptr;
  panel->OnAppear();
  return panel;
}

int32_t PopupBuyLife::PriceFor(int32_t lifeCount) {
  // Saturating steps keep a huge LifeCount from wrapping around.
  return engine::AddSaturated(engine::MultiplySaturated(lifeCount, kPriceStep), -kPriceOffset);
}

void PopupBuyLife::OnAppear() {
  UIPanel::OnAppear(0);
  Init();
}

void PopupBuyLife::Init() {
  GameData* data = Data();
  gold = PriceFor(data ? data->LifeCount : 0);
  if (engine::Text* t = txtGold.get()) t->text = std::to_string(gold);
}

void PopupBuyLife::ButtonBuy() {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  GameData* data = Data();
  if (!data) return;
  if (data->Gold < gold) {
    PopupWarning::Show(kNotEnoughGold, kWarningSeconds);
    return;
  }
  data->Gold -= gold;
  data->LifeCount = engine::AddSaturated(data->LifeCount, 1);
  Database::SaveData();
  // Needs the raised LifeCount: going from 6 to 7 lives moves the price from 70000 to 90000.
  Init();
  PopupLuckyWheelReward::Show(0, 1, false);
  if (EventGlobalManager* events = EventGlobalManager::Instance()) {
    events->OnUpdateGold.Dispatch();
    events->OnUpdateLife.Dispatch();
  }
}

void PopupBuyLife::ButtonGetMore() {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  UIPanel::Close();
  PopupLuckyWheel::Show(true);
}
