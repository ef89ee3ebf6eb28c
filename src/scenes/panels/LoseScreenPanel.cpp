// The lose screen over the stopped stage: a big empty heart, the three ways on (continue with full hearts,
// replay, and the menu, which unlocks after a few seconds).

#include "scenes/panels/PanelBuild.h"
#include "scenes/panels/PanelTemplates.h"
#include "screens/LoseScreen.h"

namespace scenes::panels {
namespace {

using engine::Object;

void Content(LoseScreen& screen, Object& root) {
  engine::Handle<LoseScreen> self(&screen);
  // Turns a LoseScreen method into a button callback: call(&LoseScreen::ButtonReplay) gives a
  // function that runs ButtonReplay on the screen, or does nothing once the handle is empty.
  auto call = [self](void (LoseScreen::*method)()) {
    return [self, method] {
      if (self) (self.get()->*method)();
    };
  };

  Picture(*Stretched(root, "imgBackground"), "bg_menu");
  // Added after the background so that it darkens it, slightly lighter than Dim's default of 0.62.
  Dim(root, 0.55f);

  engine::Text* title = Label(*Element(root, "txtTitle", {0, 640}, {1040, 180}), "OUT OF HEARTS", 112, pal::kPink);
  title->style.outlineWidth = 6;
  // The glow reaches from y 590 down to 70, behind part of the hint, and is decoration only, so it
  // takes no touches.
  Picture(*Element(root, "imgGlow", {0, 330}, {520, 520}), "circle_soft", pal::kPink.WithAlpha(0.4f))->raycastTarget =
      false;
  Picture(*Element(root, "imgHeart", {0, 330}, {300, 300}), "icon_life", engine::Color(0.55f, 0.5f, 0.65f, 1));
  engine::Text* hint = Label(*Element(root, "txtHint", {0, 80}, {900, 140}),
                             "Keep your score and jump back in\nwith full hearts!", 50, pal::kCream, false);
  hint->style.wrap = true;
  screen.txtProgress = Label(*Element(root, "txtProgress", {0, -40}, {900, 64}), "You got 0% through the song", 46,
                             pal::kGold);

  // The three buttons shrink downwards but keep equal gaps of 50: Continue ends at -270, Replay
  // covers -320 to -480, and the menu button starts at -530.
  CaptionButton(root, "ButtonContinue", "Continue", {0, -180}, {760, 180}, "button_green",
                call(&LoseScreen::ButtonContinue), 72);
  CaptionButton(root, "ButtonReplay", "Replay", {0, -400}, {760, 160}, "button_blue", call(&LoseScreen::ButtonReplay),
                64);
  screen.btnClose = CaptionButton(root, "btnClose", "Main Menu", {0, -600}, {560, 140}, "button_grey",
                                  call(&LoseScreen::ButtonMainMenu), 58);
  // Both fields refer to one button, so the back key goes to the menu, never to Continue or
  // Replay.
  screen.backKeyButton = screen.btnClose;
}

}  // namespace

engine::Prefab LoseScreenTemplate() {
  return PanelShell<LoseScreen>(UI_PANEL::LoseScreen, UIPanel::ANIM_IN::FADE_ALPHA,
      UIPanel::ANIM_OUT::NONE, 0.35f, 0.25f, Content);
}

}  // namespace scenes::panels
