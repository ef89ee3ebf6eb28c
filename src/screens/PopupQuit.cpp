/*
 * Asks before leaving: both answers play the touch sound and close the panel, and quitting then
 * calls Context::ExitGame. Show gives nullptr when no panel can be made.
 */
#include "screens/PopupQuit.h"

#include "audio/AudioAssistant.h"
#include "core/Context.h"
#include "ui/GUIManager.h"

PopupQuit* PopupQuit::Show() {
  GUIManager* gui = GUIManager::Instance();
  PopupQuit* popup = gui ? gui->NewPanel<PopupQuit>(UI_PANEL::PopupQuit) : nullptr;
  if (!popup) return nullptr;
  popup->OnAppear(0.0f);
  return popup;
}

void PopupQuit::ButtonQuit() {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  Close();
  Context::ExitGame();
}

void PopupQuit::ButtonStay() {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  Close();
}
