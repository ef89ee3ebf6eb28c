/*
 * Puts a short message on a panel from the GUI manager; without a manager or a panel Show returns
 * nullptr and the message is not shown.
 */
#include "screens/PopupWarning.h"

#include "engine/canvas/Text.h"
#include "ui/GUIManager.h"

PopupWarning* PopupWarning::Show(const std::string& message, float duration) {
  GUIManager* gui = GUIManager::Instance();
  PopupWarning* popup = gui ? gui->NewPanel<PopupWarning>(UI_PANEL::PopupWarning) : nullptr;
  if (!popup) return nullptr;
  popup->OnAppear(message, duration);
  return popup;
}

void PopupWarning::OnAppear(const std::string& message, float duration) {
  UIPanel::OnAppear(duration);
  if (engine::Text* text = MessageText.get()) text->text = message;
}
