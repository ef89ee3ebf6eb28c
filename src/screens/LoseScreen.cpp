/*
 * Presents a lost game and routes the player onward. Show gets the panel from the panel manager,
 * and OnAppear writes the progress read from the play screen, locks the close button behind a
 * timed routine and logs the loss by mode. Continue and Replay both bring the play screen back
 * before they dispatch their event, so listeners find it already prepared. Replay and the
 * main-menu button also stop the game audio, which Continue leaves alone.
 */
#include "screens/LoseScreen.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioAssistant.h"
#include "content/Catalogue.h"
#include "core/ConfigManager.h"
#include "core/Context.h"
#include "core/EventGlobalManager.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/object/Object.h"
#include "screens/PlayScreen.h"
#include "screens/ScreenLinks.h"
#include "services/AnalyticManager.h"
#include "ui/GUIManager.h"

LoseScreen* LoseScreen::Show() {
  GUIManager* gui = GUIManager::Instance();
  LoseScreen* panel = gui ? gui->NewPanel<LoseScreen>(UI_PANEL::LoseScreen) : nullptr;
  if (!panel) return nullptr;
  panel->OnAppear();
  return panel;
}

void LoseScreen::OnAppear() {
  UIPanel::OnAppear(0);
  AudioAssistant::Shot(TYPE_SOUND::GAME_OVER);
  if (engine::Button* b = btnClose.get()) b->interactable = false;
  StartRoutine(EnableButtonClose());
  if (engine::Text* t = txtProgress.get()) {
    const PlayScreen* play = PlayScreen::Instance();
    t->text = ProgressText(play ? play->Progress() : 0.0f, Context::Current().modePlay == MODE_PLAY::STORY_MODE);
    // Endless mode has no end to measure against.
    t->object().SetActive(Context::Current().modePlay != MODE_PLAY::ENDLESS_MODE);
  }

  ConfigManager* config = ConfigManager::Instance();
  switch (Context::Current().modePlay) {
    case MODE_PLAY::FREE_PLAY:
      // A selection that the catalogue does not know, or a missing config, logs nothing.
      if (const SongConfig* song = config ? config->GetSong(Context::Current().selectedSong) : nullptr) {
        AnalyticManager::LogLoseSong(ToString(song->ID), MODE_PLAY::FREE_PLAY, Context::Current().selectedDiff);
      }
      break;
    case MODE_PLAY::STORY_MODE:
      if (const WeekConfig* week = config ? config->GetWeek(Context::Current().selectedWeek) : nullptr) {
        AnalyticManager::LogLoseSong(ToString(week->ID), MODE_PLAY::STORY_MODE, Context::Current().selectedDiff);
      }
      break;
    default:
      AnalyticManager::LogEvent(AnalyticManager::EVENT_LOSE_ENDLESS);
      break;
  }
}

std::string LoseScreen::ProgressText(float progress, bool week) {
  // The small addend undoes float rounding before the floor: 0.29f times 100 is about 28.9999992
  // and would show 28%, but with 1e-6 added it passes 29. The clamp keeps odd input within 0 to
  // 100.
  const int percent = std::clamp(int(std::floor(double(progress) * 100.0 + 1e-6)), 0, 100);
  return "You got " + std::to_string(percent) + "% through the " + (week ? "week" : "song");
}

engine::Routine LoseScreen::EnableButtonClose() {
  co_await engine::WaitSeconds(kCloseDelaySeconds);
  // A panel hidden during the wait keeps its button locked; the next OnAppear locks it again and
  // starts a wait of its own.
  if (object().activeInHierarchy()) {
    if (engine::Button* b = btnClose.get()) b->interactable = true;
  }
}

void LoseScreen::ButtonContinue() {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  OnContinueGranted();
}

void LoseScreen::OnContinueGranted() {
  // Passing false keeps the score, move count and combo, while Init refills the hearts and clears
  // the lost flag.
  PlayScreen::Show(false);
  if (EventGlobalManager* events = EventGlobalManager::Instance()) events->OnContinue.Dispatch();
}

void LoseScreen::ButtonReplay() {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  PlayScreen::Show(true);
  // The old audio stops before OnStartPlay goes out; the other way round, this call would also
  // stop whatever a listener had just started.
  if (AudioAssistant* audio = AudioAssistant::instance()) audio->StopGame();
  if (EventGlobalManager* events = EventGlobalManager::Instance()) events->OnStartPlay.Dispatch();
}

void LoseScreen::ButtonMainMenu() {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  if (AudioAssistant* audio = AudioAssistant::instance()) audio->StopGame();
  GUIManager::ShowMainScreen();
}
