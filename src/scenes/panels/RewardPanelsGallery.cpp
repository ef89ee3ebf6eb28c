// `lanebeat gallery` section "reward_panels": the win screen (free play, story with a locked Next, after the
// bonus), the lose screen, the daily reward in its first and a later week, the reward popup with two rewards,
// the lucky wheel free, turning and cooling down, and the lives popup, as PNGs for review.

#include <filesystem>
#include <memory>

#include "core/ConfigManager.h"
#include "core/Context.h"
#include "core/GameManager.h"
#include "engine/canvas/Canvas.h"
#include "engine/object/Engine.h"
#include "engine/object/Log.h"
#include "engine/object/Time.h"
#include "engine/platform/Platform.h"
#include "engine/render/Gallery.h"
#include "engine/render/Renderer.h"
#include "scenes/PanelLayers.h"
#include "scenes/panels/PanelGalleries.h"
#include "screens/LoseScreen.h"
#include "screens/PopupBuyLife.h"
#include "screens/PopupDailyReward.h"
#include "screens/PopupLuckyWheel.h"
#include "screens/PopupLuckyWheelReward.h"
#include "screens/WinScreen.h"
#include "ui/GUIManager.h"
#include "ui/PanelInstance.h"

namespace scenes::panels {
namespace {

// Plays a fixed script of screens in a scene of its own and saves a picture at each stop. Render
// sets up a panel manager and a GameManager with sample progress, then opens each panel, lets Run
// advance the frames, takes the shot and closes it. The steps share one GameData and one Context,
// so their order matters: later shots rely on values changed along the way. At the end it takes
// everything down and makes the earlier scene active again.
constexpr float kDt = 1.0f / 60.0f;

void Run(engine::Engine& engine, double seconds) {
  // Adding 0.5 rounds to the nearest frame. The float 1/60 is slightly too large, so 0.6 / kDt
  // falls just under 36 and plain truncation would run 35 frames.
  for (int i = 0; i < int(seconds / kDt + 0.5); ++i) engine.RunFrame(kDt);
}

bool Render(const PanelInstance& catalogue, engine::Renderer& renderer, const std::filesystem::path& dir) {
  engine::Engine& engine = engine::Engine::Current();
  engine::Scene* previousScene = engine.activeScene();
  engine::Scene& scene = engine.CreateScene("RewardPanels", 92);
  engine.SetActiveScene(&scene);

  GUIManager* gui = BuildPanelManager(&catalogue, false);
  gui->Init();
  ConfigManager* config = ConfigManager::Instance();
  engine::Object* gameObject = engine::Object::Create("GameManager");
  auto* game = gameObject->AddComponent<GameManager>();
  // Disabled before the first frame runs; the script needs this component only as the holder of
  // Data.
  game->SetEnabled(false);
  game->Data = std::make_unique<GameData>();
  GameData& data = *game->Data;
  const int songs = config ? int(config->Songs.size()) : 1;
  for (int i = 0; i < songs; ++i) {
    // The first three songs are unlocked, and every score and grade list gets one zero a song, so
    // all of them can be indexed by song. Without a config a single song is assumed.
    data.ListUnlockSong.push_back(i < 3);
    for (std::vector<int32_t>* list : data.ScoreAndGradeLists()) list->push_back(0);
  }
  // Rated already, so no rating popup covers the win screens.
  data.IsShowRate = true;
  data.Gold = 12840;
  const engine::DateTime now = engine::platform::Clock().Now();
  // 86400 seconds is one day, which is past the wheel's two-hour wait and puts the last daily
  // claim on the day before.
  data.TimeLuckyWheel = engine::AddSeconds(now, -86400);
  data.TimeClaimDailyReward = engine::AddSeconds(now, -86400);

  bool ok = true;
  // A failed write is logged and turns the result false, but the remaining shots are still taken.
  auto shot = [&](const char* file) {
    if (renderer.SaveScreenshot((dir / file).string())) return;
    engine::log::Error(std::string("reward panels: could not write ") + file);
    ok = false;
  };

  Context::Current().modePlay = MODE_PLAY::FREE_PLAY;
  Context::Current().selectedSong = KEZ_Song(1);
  Context::Current().selectedDiff = Difficult::HARD;
  if (WinScreen* win = WinScreen::Show(48620, 0.87f)) {
    Run(engine, 3.2);
    shot("01_win_free_play.png");
    win->ButtonBonus();
    Run(engine, 1.2);
    shot("02_win_after_bonus.png");
  }
  Run(engine, 2);
  Context::Current().modePlay = MODE_PLAY::STORY_MODE;
  Context::Current().selectedWeek = KEZ_Week(1);
  if (WinScreen::Show(112300, 0.55f)) {
    Run(engine, 3.2);
    shot("03_win_story_next_locked.png");
  }
  if (LoseScreen::Show()) {
    Run(engine, 0.8);
    shot("04_lose.png");
  }

  if (PopupDailyReward* daily = PopupDailyReward::Show()) {
    Run(engine, 0.6);
    shot("05_daily_first_week.png");
    daily->Close();
    Run(engine, 0.5);
  }
  PopupLuckyWheelReward::Show(1, 50000, true);
  Run(engine, 0.6);
  shot("06_reward_gold_and_life.png");
  // No pointer to the reward popup was kept, so it is dismissed as the top one; nothing else may
  // be opened over it before this.
  gui->DismissTopPopup();
  Run(engine, 0.5);
  // Ten is past the first seven rewards, so the popup now opens in a later week.
  data.DailyRewardCount = 10;
  data.TimeClaimDailyReward = engine::AddSeconds(now, -86400);
  if (PopupDailyReward* daily = PopupDailyReward::Show()) {
    Run(engine, 0.6);
    shot("07_daily_later_week.png");
    daily->Close();
    Run(engine, 0.5);
  }

  if (PopupLuckyWheel* wheel = PopupLuckyWheel::Show(false)) {
    Run(engine, 0.6);
    shot("08_wheel_free.png");
    wheel->OnExtraSpin();
    Run(engine, 1.2);
    shot("09_wheel_turning.png");
    Run(engine, 2.5);
    // The spin has had 1.2 + 2.5 = 3.7 seconds by now; its reward popup is dismissed by id so it
    // does not cover the next shot.
    gui->DismissPanelByID(UI_PANEL::PopupLuckyWheelReward);
    // 2400 seconds is 40 minutes, so about 1 hour 20 minutes of the two-hour wait is left. The
    // wheel is already open, so InitTime is called to take up the changed time.
    data.TimeLuckyWheel = engine::AddSeconds(now, -2400);
    wheel->InitTime();
    Run(engine, 0.6);
    shot("10_wheel_cooling_down.png");
    wheel->Close();
    Run(engine, 0.5);
  }
  if (PopupBuyLife::Show()) {
    Run(engine, 0.6);
    shot("11_lives.png");
  }

  Context::Reset();
  engine::Destroy(&gui->object());
  // The data reference dies with this object, so nothing below may use it.
  engine::Destroy(gameObject);
  if (config) engine::Destroy(&config->object());
  // One more frame runs between the destroy calls and the unloading of the scene, so destruction
  // left for the frame's end is finished first.
  engine.RunFrame(kDt);
  engine.UnloadScene(&scene);
  engine.SetActiveScene(previousScene);
  return ok;
}

}  // namespace

engine::GallerySection RewardPanelsGallerySection(const PanelInstance& catalogue) {
  // The catalogue is captured by reference, so it must outlive the returned section.
  return {"reward_panels", [&catalogue](engine::Renderer& renderer, const std::filesystem::path& dir) {
            return Render(catalogue, renderer, dir);
          }};
}

}  // namespace scenes::panels
