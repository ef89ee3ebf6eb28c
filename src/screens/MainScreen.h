#pragma once
// MainScreen: the menu every game starts from. Gold and lives at the top, the badges of a free wheel spin and
// of an unclaimed daily reward, the three ways to play (free play and its top-hits order, story, endless), and
// the daily reward, lucky wheel, lives and settings buttons.
//
// Its Show is the panel manager's "show the main screen" hook (going back, reloading, the splash flow).

#include "engine/object/Handle.h"
#include "engine/platform/DateTime.h"
#include "ui/UIPanel.h"

namespace engine {
class Button;
class Object;
class Text;
}  // namespace engine

class MainScreen : public UIPanel {
 public:
  // Time after a spin before the next free one, hours.
  static constexpr double kLuckyWheelHours = 2.0;

  // The run's main screen as last shown; set by Show.
  [[nodiscard]] static engine::Handle<MainScreen>& Instance();

  engine::Handle<engine::Text> txtGold;
  engine::Handle<engine::Button> btnEndless;
  engine::Handle<engine::Text> txtLife;
  engine::Handle<engine::Object> notiLogin;
  engine::Handle<engine::Object> notiLucky;

  static MainScreen* Show();
  // 1 to 366, on the local calendar. The badge and the daily-reward claim compare only this number.
  [[nodiscard]] static int DayOfYear(engine::DateTime t);
  // Makes Show the current run's start-up hook for the main screen (screens::LinkScreens does it for every run
  // of the game).
  static void RegisterShowHook();

  using UIPanel::OnAppear;
  [[nodiscard]] UI_PANEL GetID() const override { return UI_PANEL::MainScreen; }
  void OnAppear();
  void Init();
  // Recomputes both badges from the trusted clock. Safe while the screen is hidden.
  void UpdateNotification();
  // Counts the gold text from what it shows now to the saved gold over one second.
  void UpdateGold();
  void UpdateLife();
  void RegisterEvent() override;
  // Asks whether to leave the game.
  bool OnBackKey() override;
  void UnregisterEvent() override;

  void OnClickFreePlay();
  void OnClickTopHit();
  void OnClickStory();
  void OnClickEndless();
  // Online only: offline they show "No Internet!" for 2 seconds and make no sound.
  void OnClickReward();
  void OnClickLucky();
  void OnClickBuyLife();
  void OnClickSetting();
};
