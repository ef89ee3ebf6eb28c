/*
 * Holds the game's time while the menu is up and gives it back on the way out. Show takes the
 * pause request and Close releases it, whichever button leads there. Resuming runs CountIn as a
 * routine with the canvas hidden; countIn_ keeps that routine's id and is 0 when none runs, which
 * is how the Back key, ButtonResume and StopCountIn tell the two states apart.
 */
#include "screens/PopupPause.h"

#include "audio/AudioAssistant.h"
#include "core/Context.h"
#include "core/EventGlobalManager.h"
#include "engine/canvas/Canvas.h"
#include "engine/object/Engine.h"
#include "engine/object/Object.h"
#include "gameplay/GameplayController.h"
#include "screens/PlayScreen.h"
#include "screens/PopupStart.h"
#include "screens/ScreenLinks.h"
#include "ui/GUIManager.h"

PopupPause* PopupPause::Show() {
  GUIManager* gui = GUIManager::Instance();
  PopupPause* popup = gui ? gui->NewPanel<PopupPause>(UI_PANEL::PopupPause) : nullptr;
  if (!popup) return nullptr;
  // Paused again while counting in (the pause button is uncovered then): the menu comes back.
  popup->StopCountIn();
  popup->ShowMenu(true);
  popup->OnAppear(0.0f);
  // Showing the menu again while the request is still held keeps that one instead of taking
  // another.
  if (!popup->pause_.held()) popup->pause_ = engine::PauseRequest("pause menu");
  return popup;
}

PopupPause* PopupPause::Open() {
  GUIManager* gui = engine::FindObjectOfType<GUIManager>(true);
  if (!gui || !gui->IsPopupShowing(UI_PANEL::PopupPause)) return nullptr;
  return dynamic_cast<PopupPause*>(gui->GetPanel(UI_PANEL::PopupPause));
}

void PopupPause::Close() {
  pause_.Release();
  UIPanel::Close(true);
}

bool PopupPause::OnBackKey() {
  if (countingIn()) StopCountIn();
  else ButtonResume();
  return true;
}

void PopupPause::ButtonResume() {
  // A second press during the count-in must not start another routine beside the first.
  if (countingIn()) return;
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  const GameplayController* game = engine::FindObjectOfType<GameplayController>();
  if (game && game->countdownRunning()) {
    Close();
    return;
  }
  const float step = GameplayController::CountdownStepSeconds(game && game->song ? game->song->bpm : 0.0f);
  ShowMenu(false);
  countIn_ = StartRoutine(CountIn(step));
}

engine::Routine PopupPause::CountIn(float stepSeconds) {
  // The game's time stands still until the last step, so this counts on real time.
  const TYPE_SOUND sounds[3] = {TYPE_SOUND::THREE, TYPE_SOUND::TWO, TYPE_SOUND::ONE};
  for (int step = 0; step < 3; ++step) {
    // The picture gets 0.1 s less than the wait, which leaves a gap before the next one: with a
    // step of 0.5 s it gets 0.4 s, and GO comes after 1.5 s.
    PopupStart::Show(step, stepSeconds - 0.1f);
    AudioAssistant::Shot(sounds[step]);
    co_await engine::WaitRealtime(stepSeconds);
  }
  PopupStart::Show(3, stepSeconds - 0.1f);
  AudioAssistant::Shot(TYPE_SOUND::GO);
  // Cleared before Resume, so that nothing called from there takes this routine for one still
  // counting and stops it.
  countIn_ = 0;
  ShowMenu(true);
  Resume();
}

void PopupPause::StopCountIn() {
  if (!countingIn()) return;
  StopRoutine(countIn_);
  countIn_ = 0;
  ShowMenu(true);
  if (GUIManager* gui = Gui.get()) {
    // The numeral on screen belongs to the stopped routine, so it is closed too instead of staying
    // over the menu.
    if (UIPanel* picture = gui->GetPanel(UI_PANEL::PopupStart); picture && picture->object().activeSelf()) {
      picture->Close();
    }
  }
}

void PopupPause::ShowMenu(bool show) {
  if (engine::Canvas* root = Root.get()) root->object().SetActive(show);
}

void PopupPause::Resume() {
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
  if (Context::Current().modePlay != MODE_PLAY::FREE_PLAY) ScreenLinks::StoryModeScreen();
  else ScreenLinks::FreePlayScreen(Context::Current().IsHot);
  if (AudioAssistant* audio = AudioAssistant::instance()) audio->PlayBackgroundMusic();
}

// The song is set up again and the end and start events go out while the pause is still held;
// Close comes last, so this popup does not let time run before the new game is ready.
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
