/*
 * Puts up the notice and at once schedules its closing after kShowSeconds, so the caller need not
 * dismiss it.
 */
#include "screens/PopupNoInternet.h"

#include "ui/GUIManager.h"

PopupNointernet* PopupNointernet::Show() {
  GUIManager* gui = GUIManager::Instance();
  PopupNointernet* popup = gui ? gui->NewPanel<PopupNointernet>(UI_PANEL::PopupNoInternet) : nullptr;
  if (!popup) return nullptr;
  popup->OnAppear();
  return popup;
}

void PopupNointernet::OnAppear() {
  UIPanel::OnAppear(0.0f);
  ScheduleClose(kShowSeconds);
}
