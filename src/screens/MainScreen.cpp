/*
 * Drives the menu: it shows the saved gold and lives, lights the two badges and opens the other
 * screens and popups. Show records the panel as the run's instance and lets Init fill it, after
 * which the gold and life events keep the texts current. The play buttons hand their choice on
 * through Context or as an argument to the next screen's Show. Endless is started directly from
 * here, so its mode, song and difficulty must be set before the play screen is shown.
 */
#include "screens/MainScreen.h"

#include <charconv>
#include <chrono>
#include <string>

#include "audio/AudioAssistant.h"
#include "content/ContentIds.h"
#include "core/Context.h"
#include "core/EventGlobalManager.h"
#include "core/GameManager.h"
#include "core/LoadingManager.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/object/Engine.h"
#include "engine/object/Object.h"
#include "engine/platform/Platform.h"
#include "screens/PlayScreen.h"
#include "screens/PopupQuit.h"
#include "screens/FreePlayScreen.h"
#include "screens/PopupBuyLife.h"
#include "screens/PopupDailyReward.h"
#include "screens/PopupLuckyWheel.h"
#include "screens/PopupSetting.h"
#include "screens/PopupWarning.h"
#include "screens/StoryModeScreen.h"
#include "services/AnalyticManager.h"
#include "ui/GUIManager.h"
#include "util/Utils.h"

namespace {

GameData* Data() {
  GameManager* gm = GameManager::Instance();
  return gm ? gm->Data.get() : nullptr;
}

bool Online() { return engine::platform::Network().IsReachable(); }

// Every run's start-up shows the main screen through this.
void ShowHook() {
  // Asking GUIManager::Instance() would make a bare manager without layers; a splash scene without its
  // panel manager is reported the way start-up reports every missing piece of it.
  if (!engine::Engine::Current().FindObjectOfType<GUIManager>()) {
    StartupPanels::Call({}, "MainScreen.Show()");
    return;
  }
  MainScreen::Show();
}

}  // namespace

engine::Handle<MainScreen>& MainScreen::Instance() { return SingletonRecord<MainScreen>::Current().instance; }

MainScreen* MainScreen::Show() {
  GUIManager* gui = GUIManager::Instance();
  MainScreen* panel = gui ? gui->NewPanel<MainScreen>(UI_PANEL::MainScreen) : nullptr;
  if (!panel) return nullptr;
  // The instance is recorded before OnAppear, so code that runs during the appearance already
  // finds this screen.
  Instance() = engine::Handle<MainScreen>(panel);
  panel->OnAppear();
  return panel;
}

void MainScreen::RegisterShowHook() {
  // Only the hook is stored here; nothing is shown until start-up calls it.
  StartupPanels::Current().showMainScreen = ShowHook;
}

int MainScreen::DayOfYear(engine::DateTime t) {
  using namespace std::chrono;
  // Flooring to whole days drops the time of day, so two moments of one date give the same number.
  // January 1 is 0 days from itself and gives 1; March 1 gives 60, or 61 in a leap year.
  const local_days day = floor<days>(t);
  const year_month_day ymd{day};
  const local_days firstOfYear{ymd.year() / January / 1};
  return int((day - firstOfYear).count()) + 1;
}

void MainScreen::OnAppear() {
  UIPanel::OnAppear(0);
  Init();
}

void MainScreen::Init() {
  GameData* data = Data();
  // The gold is written at once, without a count-up, which also gives UpdateGold a number to start
  // from.
  if (engine::Text* gold = txtGold.get()) gold->text = data ? std::to_string(data->Gold) : "0";
  if (AudioAssistant* audio = AudioAssistant::instance()) audio->PlayBackgroundMusic();
  if (engine::Button* endless = btnEndless.get()) endless->interactable = true;
  UpdateLife();
  UpdateNotification();
}

void MainScreen::UpdateLife() {
  GameData* data = Data();
  if (engine::Text* life = txtLife.get()) life->text = data ? std::to_string(data->LifeCount) : "0";
}

void MainScreen::UpdateGold() {
  GameData* data = Data();
  engine::Text* gold = txtGold.get();
  if (!data || !gold) return;
  // A text that is not a number (never the case once shown) counts from 0.
  int shown = 0;
  // Starting from the text on screen lets a change during a count-up go on from there: with 120
  // showing and 200 saved, it counts from 120 to 200.
  std::from_chars(gold->text.data(), gold->text.data() + gold->text.size(), shown);
  Utils::ChangeText(gold, shown, data->Gold, 1, 0);
}

void MainScreen::UpdateNotification() {
  GameData* data = Data();
  if (!data) return;
  // Both badges are judged against the same moment.
  const engine::DateTime now = engine::platform::Clock().Now();
  if (engine::Object* lucky = notiLucky.get()) lucky->SetActive(data->CanSpinFree(now));
  if (engine::Object* login = notiLogin.get()) login->SetActive(data->CanClaimDailyReward(now));
}

bool MainScreen::OnBackKey() {
  // True means that the quit popup really came up; if it could not, the key is reported as not
  // handled.
  return PopupQuit::Show() != nullptr;
}

void MainScreen::RegisterEvent() {
  UIPanel::RegisterEvent();
  if (EventGlobalManager* events = EventGlobalManager::Instance()) {
    events->OnUpdateGold.AddListener(this, &MainScreen::UpdateGold);
    events->OnUpdateLife.AddListener(this, &MainScreen::UpdateLife);
  }
}

// Mirrors RegisterEvent pair by pair: a listener added there needs its removal here.
void MainScreen::UnregisterEvent() {
  UIPanel::UnregisterEvent();
  if (EventGlobalManager* events = EventGlobalManager::Instance()) {
    events->OnUpdateGold.RemoveListener(this, &MainScreen::UpdateGold);
    events->OnUpdateLife.RemoveListener(this, &MainScreen::UpdateLife);
  }
}

void MainScreen::OnClickFreePlay() {
  AudioAssistant::Shot(TYPE_SOUND::CONFIRM);
  FreePlayScreen::Show(false);
  // The order reaches the screen as Show's argument. This flag changes only after Show returns, so
  // code running inside Show still reads the previous value.
  Context::Current().IsHot = false;
}

void MainScreen::OnClickTopHit() {
  AudioAssistant::Shot(TYPE_SOUND::CONFIRM);
  FreePlayScreen::Show(true);
  Context::Current().IsHot = true;
}

void MainScreen::OnClickStory() {
  AudioAssistant::Shot(TYPE_SOUND::CONFIRM);
  StoryModeScreen::Show();
}

void MainScreen::OnClickEndless() {
  AudioAssistant::Shot(TYPE_SOUND::CONFIRM);
  Context::Current().modePlay = MODE_PLAY::ENDLESS_MODE;
  // Endless play runs with the tutorial selected, so the play screen has to test the mode as well
  // as the song to tell the two apart.
  Context::Current().selectedSong = KEZ_Song::Tutorial;
  Context::Current().selectedDiff = Difficult::EASY;
  // PlayScreen::Init reads the mode and selection set above, and resets score and hearts before
  // OnStartPlay reaches its listeners.
  PlayScreen::Show(true);
  if (EventGlobalManager* events = EventGlobalManager::Instance()) events->OnStartPlay.Dispatch();
  if (AudioAssistant* audio = AudioAssistant::instance()) audio->StopBackgroundMusic();
  AnalyticManager::LogEvent(AnalyticManager::EVENT_PLAY_ENDLESS);
}

void MainScreen::OnClickReward() {
  if (!Online()) {
    PopupWarning::Show("No Internet!", 2);
    return;
  }
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  PopupDailyReward::Show();
}

void MainScreen::OnClickLucky() {
  if (!Online()) {
    PopupWarning::Show("No Internet!", 2);
    return;
  }
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  PopupLuckyWheel::Show(false);
}

void MainScreen::OnClickBuyLife() {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  PopupBuyLife::Show();
}

void MainScreen::OnClickSetting() {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  PopupSetting::Show();
}
