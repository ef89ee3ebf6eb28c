/*
 * Lets the player pick one to five stars and acts on the choice when it is confirmed. starCount is
 * an index, one less than the number of stars lit; opening the popup resets it to all five.
 */
#include "screens/PopupRate.h"

#include <algorithm>

#include "audio/AudioAssistant.h"
#include "engine/canvas/Image.h"
#include "screens/PopupWarning.h"
#include "screens/StorePage.h"
#include "ui/GUIManager.h"

PopupRate* PopupRate::Show() {
  GUIManager* gui = GUIManager::Instance();
  PopupRate* popup = gui ? gui->NewPanel<PopupRate>(UI_PANEL::PopupRate) : nullptr;
  if (!popup) return nullptr;
  popup->OnAppear();
  return popup;
}

void PopupRate::OnAppear() {
  UIPanel::OnAppear(0.0f);
  starCount = 4;
  SetStar();
}

void PopupRate::SetStar() {
  for (int i = 0; i < 5; ++i) {
    // Index 2 lights stars 0, 1 and 2, which makes three.
    if (engine::Image* star = imgStar[size_t(i)].get()) star->SetSprite(sprStar[i <= starCount ? 0 : 1]);
  }
}

void PopupRate::OnClickRate(int index) {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  starCount = std::clamp(index, 0, 4);
  SetStar();
}

void PopupRate::OnClickConfirm() {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  Close();
  // Only index 4, five stars, passes; four stars get the thanks.
  if (starCount > 3) StorePage::Open();
  else PopupWarning::Show(kThanks, kThanksSeconds);
}
