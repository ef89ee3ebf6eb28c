/*
 * Runs the prize wheel, with a free spin on a cooldown and an extra spin that leaves the cooldown
 * alone. Both lock the buttons and go through Rotate, which draws the prize first and then turns
 * the wheel to match. CompleteRotate pays the prize, saves it and, after a short delay, calls
 * InitTime to unlock the buttons and show either the free button or the countdown. The countdown
 * repeats until the wait is over and then hands back to InitTime.
 */
#include "screens/PopupLuckyWheel.h"

#include <cstdio>
#include <random>

#include "audio/AudioAssistant.h"
#include "core/Context.h"
#include "core/Database.h"
#include "core/EventGlobalManager.h"
#include "core/GameManager.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/object/Engine.h"
#include "engine/object/Object.h"
#include "engine/object/Saturating.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "screens/MainScreen.h"
#include "screens/PopupBuyLife.h"
#include "screens/PopupLuckyWheelReward.h"
#include "core/PushNotificationManager.h"
#include "ui/GUIManager.h"

namespace {

GameData* Data() {
  GameManager* gm = GameManager::Instance();
  return gm ? gm->Data.get() : nullptr;
}

// Runs without a window draw the same prizes every time, so their scripts can check the record afterwards.
constexpr uint32_t kWindowlessSeed = 0x1a9eb3a7u;

// Kept in the current engine's context rather than in a static, so the seed state and the
// randomRange override belong to that engine.
struct WheelGenerator {
  std::mt19937 engine;
  bool seeded = false;  // a new run seeds it on its first draw
  PopupLuckyWheel::RandomRange randomRange;
};

WheelGenerator& Generator() { return engine::Engine::Current().ctx().ensure<WheelGenerator>(); }

}  // namespace

PopupLuckyWheel::RandomRange& PopupLuckyWheel::randomRange() { return Generator().randomRange; }

void PopupLuckyWheel::SeedRandom(uint32_t seed) {
  WheelGenerator& g = Generator();
  g.engine.seed(seed);
  g.seeded = true;
}

// Both ends are inclusive. An installed randomRange takes over completely, before any seeding;
// otherwise the first draw seeds the generator unless SeedRandom has already done so.
int PopupLuckyWheel::Random(int min, int max) {
  WheelGenerator& g = Generator();
  if (g.randomRange) return g.randomRange(min, max);
  if (!g.seeded) {
    engine::Renderer* renderer = engine::Renderer::Current();
    const bool windowless = !renderer || renderer->headless();
    SeedRandom(windowless ? kWindowlessSeed : std::random_device{}());
  }
  return std::uniform_int_distribution<int>(min, max)(g.engine);
}

PopupLuckyWheel* PopupLuckyWheel::Show(bool showBuyLife) {
  GUIManager* gui = GUIManager::Instance();
  PopupLuckyWheel* panel = gui ? gui->NewPanel<PopupLuckyWheel>(UI_PANEL::PopupLuckyWheel) : nullptr;
  if (!panel) return nullptr;
  panel->OnAppear(showBuyLife);
  return panel;
}

void PopupLuckyWheel::OnAppear(bool showBuyLife) {
  UIPanel::OnAppear(0);
  InitTime();
  isBackShowBuyLife = showBuyLife;
}

void PopupLuckyWheel::InitTime() {
  GameData* data = Data();
  if (!data) return;
  if (data->CanSpinFree(engine::platform::Clock().Now())) {
    if (engine::Object* o = btnCountDown.get()) o->SetActive(false);
    if (engine::Button* b = btnFree.get()) b->object().SetActive(true);
  } else {
    if (engine::Object* o = btnCountDown.get()) o->SetActive(true);
    if (engine::Button* b = btnFree.get()) b->object().SetActive(false);
    // The first run at once shows the time left; only the repeating runs end the cooldown, so a clock standing
    // exactly on the two hours cannot bounce between here and CountDown within one frame.
    ShowTimeLeft();
    engine::Handle<PopupLuckyWheel> self(this);
    InvokeRepeating(kCountDownCall, kCountDownSeconds, kCountDownSeconds, [self] {
      if (PopupLuckyWheel* p = self.get()) p->CountDown();
    });
  }
  // Also ends the lock a spin put on the buttons, as CompleteRotate comes back through here.
  SetActiveButton(true);
}

std::string PopupLuckyWheel::FormatCountDown(std::chrono::milliseconds left) {
  using namespace std::chrono;
  // Part seconds are dropped: 3725900 ms becomes 3725 s and reads 01:02:05.
  const auto totalSeconds = duration_cast<seconds>(left).count();
  // Whole hours: a clock moved back can leave more than a day to wait, and that must not read as a few hours.
  const long long h = totalSeconds / 3600;
  const long long m = (totalSeconds / 60) % 60;
  const long long s = totalSeconds % 60;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", h, m, s);
  return buffer;
}

// False means the wait is over, and the text is then left as it was. Without game data it returns
// true, so CountDown doesn't take the missing record for a finished wait.
bool PopupLuckyWheel::ShowTimeLeft() {
  GameData* data = Data();
  if (!data) return true;
  const engine::DateTime next = data->NextFreeSpinTime();
  tp = std::chrono::duration_cast<std::chrono::milliseconds>(next - engine::platform::Clock().Now());
  if (tp.count() <= 0) return false;
  if (engine::Text* t = txtCountDown.get()) t->text = FormatCountDown(tp);
  return true;
}

void PopupLuckyWheel::CountDown() {
  if (ShowTimeLeft()) return;
  // Cancel before InitTime, which may start the same repeating call again if the free spin isn't
  // ready yet.
  CancelInvoke(kCountDownCall);
  InitTime();
}

void PopupLuckyWheel::SetActiveButton(bool isActive) {
  if (engine::Button* b = btnFree.get()) b->interactable = isActive;
  if (engine::Button* b = btnExtraSpin.get()) b->interactable = isActive;
  if (engine::Button* b = btnClose.get()) b->interactable = isActive;
}

void PopupLuckyWheel::ButtonFree() {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  SetActiveButton(false);
  if (GameData* data = Data()) {
    // The cooldown starts at the press and is saved before the wheel turns, so leaving in the
    // middle of a spin doesn't bring the free spin back.
    data->TimeLuckyWheel = engine::platform::Clock().Now();
    Database::SaveData();
  }
  if (engine::Object* wheel = objWheel.get()) wheel->transform.localEulerAngles = {0, 0, 0};
  Rotate();
}

void PopupLuckyWheel::ButtonExtraSpin() {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  OnExtraSpin();
}

void PopupLuckyWheel::OnExtraSpin() {
  SetActiveButton(false);
  if (engine::Object* wheel = objWheel.get()) wheel->transform.localEulerAngles = {0, 0, 0};
  Rotate();
}

// Maps a draw from 0 to 99 to a segment. The limits give segments 0 to 5 chances of 1, 9, 15, 20,
// 25 and 30 percent; a draw of 24 lands on 2, and 25 on 3.
int PopupLuckyWheel::SegmentOfDraw(int r) {
  if (r == 0) return 0;
  if (r < 10) return 1;
  if (r < 25) return 2;
  if (r < 45) return 3;
  if (r < 70) return 4;
  return 5;
}

int PopupLuckyWheel::GetRewardType() { return SegmentOfDraw(Random(0, 99)); }

float PopupLuckyWheel::TargetAngle(int turns, int segment) {
  // Whole turns don't change where the wheel stops; only the segment part does. 4 turns to segment
  // 0 end at 1440, and each further segment stops kSegmentDegrees short of that.
  return float(turns * 360 - segment * int(kSegmentDegrees));
}

void PopupLuckyWheel::Rotate() {
  // The prize is settled before the wheel moves, and the same k gives both the target angle and
  // the payout, so what the wheel shows and what is paid agree.
  const int k = GetRewardType();
  engine::Object* wheel = objWheel.get();
  // Starting from 0 makes the target angle hold whatever segment the last spin stopped at.
  if (wheel) wheel->transform.localEulerAngles = {0, 0, 0};
  const int turns = Random(3, 5);
  const float target = TargetAngle(turns, k);
  engine::Handle<PopupLuckyWheel> self(this);
  const auto complete = [self, k] {
    if (PopupLuckyWheel* p = self.get()) p->CompleteRotate(k);
  };
  // Without a wheel to turn, the prize is paid at once instead of being lost with the animation.
  if (!wheel) {
    complete();
    return;
  }
  engine::tween::RotateTo(*wheel, {0, 0, target}, kSpinSeconds).OnComplete(complete);
}

void PopupLuckyWheel::CompleteRotate(int rw) {
  GameData* data = Data();
  EventGlobalManager* events = EventGlobalManager::Instance();
  if (data) {
    // rw indexes the reward table, except that the life segment always adds exactly one life; its
    // table entry is only passed on to the reward popup.
    if (rw != kLifeSegment) {
      data->Gold = engine::AddSaturated(data->Gold, reward[size_t(rw)]);
    } else {
      data->LifeCount = engine::AddSaturated(data->LifeCount, 1);
      if (events) events->OnUpdateLife.Dispatch();
    }
    Database::SaveData();
  }
  if (MainScreen* main = MainScreen::Instance().get()) main->UpdateNotification();
  SetNextPN();
  if (events) events->OnUpdateGold.Dispatch();
  PopupLuckyWheelReward::Show(rw != kLifeSegment ? 1 : 0, reward[size_t(rw)], false);
  engine::Handle<PopupLuckyWheel> self(this);
  // InitTime, not just SetActiveButton, because a free spin has started a new cooldown and the
  // countdown must replace the free button.
  StartRoutine(Context::IECallback(kUnlockDelaySeconds, [self] {
    if (PopupLuckyWheel* p = self.get()) p->InitTime();
  }));
}

void PopupLuckyWheel::SetNextPN() {
  GameData* data = Data();
  if (!data || !data->EnablePN) return;
  PushNotificationManager* push = PushNotificationManager::Instance();
  if (!push) return;
  // Drops the reminder already on record before scheduling the next, so repeated spins push one
  // reminder back instead of piling up several.
  if (data->AndroidPNIndexes.count(PushNotificationType::LUCKY_WHEEL)) {
    push->CancelNotification(PushNotificationType::LUCKY_WHEEL);
  }
  push->ScheduleNotification(PushNotificationType::LUCKY_WHEEL, PushNotificationManager::kLuckyWheelText,
                             PushNotificationManager::kLuckyWheelDelaySeconds);
  Database::SaveData();
}

void PopupLuckyWheel::Close() {
  UIPanel::Close();
  // Set when the wheel was opened from the buy-life panel: the player returns there, and its price
  // and gold check run on the record as the spins left it.
  if (isBackShowBuyLife) PopupBuyLife::Show();
}
