/*
 * Shows one countdown picture at a time on a panel from the GUI manager. Show stores the duration
 * before OnAppear, which reads it to schedule the close.
 */
#include "screens/PopupStart.h"

#include <algorithm>

#include "engine/canvas/Image.h"
#include "screens/PlayScreen.h"
#include "screens/PopupPause.h"
#include "ui/GUIManager.h"

PopupStart* PopupStart::Show(int type, float duration) {
  GUIManager* gui = GUIManager::Instance();
  PopupStart* popup = gui ? gui->NewPanel<PopupStart>(UI_PANEL::PopupStart) : nullptr;
  if (!popup) return nullptr;
  popup->duration = duration;
  popup->OnAppear(type);
  return popup;
}

bool PopupStart::OnBackKey() {
  if (PopupPause* pause = PopupPause::Open()) {
    pause->StopCountIn();
    return true;
  }
  PlayScreen* screen = PlayScreen::Instance();
  return screen && screen->OnBackKey();
}

void PopupStart::OnAppear(int type) {
  UIPanel::OnAppear(0.0f);
  if (engine::Image* picture = img.get()) {
    // The clamp keeps the index inside the four names: type 7 shows entry 3, type -1 entry 0.
    picture->SetSprite(lsSprite[size_t(std::clamp(type, 0, 3))]);
    picture->SetNativeSize();
  }
  ScheduleClose(duration);
}
