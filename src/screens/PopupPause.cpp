#include "screens/PopupPause.h"

#include "audio/AudioAssistant.h"
#include "core/Context.h"
#include "core/EventGlobalManager.h"
#include "engine/object/Time.h"
#include "gameplay/GameplayController.h"
#include "gameplay/PlayScreen.h"
#include "screens/ScreenLinks.h"
#include "ui/GUIManager.h"

PopupPause* PopupPause::Show() {
  GUIManager* gui = GUIManager::Instance();
  PopupPause* popup = gui ? gui->NewPanel<PopupPause>(UI_PANEL::PopupPause) : nullptr;
  if (!popup) return nullptr;
  popup->OnAppear(0.0f);
  engine::Time::timeScale = 0;
  return popup;
}

void PopupPause::Close() {
  engine::Time::timeScale = 1;
  UIPanel::Close(true);
}

void PopupPause::ButtonResume() {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  // The chart clock and the music go on together.
  GameplayController::ResumeGameTiming();
  Close();
  if (EventGlobalManager* events = EventGlobalManager::Instance()) events->OnActiveTarget.Dispatch(true);
}

void PopupPause::ButtonMainMenu() {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  Close();
  if (EventGlobalManager* events = EventGlobalManager::Instance()) {
    events->OnEndPlay.Dispatch(false);
    events->OnBackToMenu.Dispatch();
  }
  if (Context::modePlay != MODE_PLAY::FREE_PLAY) ScreenLinks::StoryModeScreen();
  else ScreenLinks::FreePlayScreen(Context::IsHot);
  if (AudioAssistant* audio = AudioAssistant::instance()) audio->PlayBackgroundMusic();
}

void PopupPause::ButtonRestart() {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  if (AudioAssistant* audio = AudioAssistant::instance()) audio->StopGame();
  if (PlayScreen* screen = PlayScreen::Instance()) screen->Init(true);
  if (EventGlobalManager* events = EventGlobalManager::Instance()) {
    events->OnEndPlay.Dispatch(false);
    events->OnStartPlay.Dispatch();
  }
  Close();
}
