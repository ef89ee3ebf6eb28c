// The pause menu: a card over the dimmed game with the three ways on. Its transitions run on real time,
// since the game's time stands still while it is open.

#include "scenes/panels/PanelBuild.h"
#include "scenes/panels/PanelTemplates.h"
#include "screens/PopupPause.h"

namespace scenes::panels {
namespace {

using engine::Object;

void Content(PopupPause& popup, Object& root) {
  popup.unscaleTime = true;
  Dim(root);
  Object* box = Element(root, "groupBox", {0, 40}, {820, 980});
  Sliced(*box, "panel");
  Object* badge = Element(*box, "groupTitle", {0, 470}, {560, 150});
  Sliced(*badge, "button_yellow");
  Label(*Stretched(*badge, "txtTitle"), "Paused", 86, pal::kCream);
  Picture(*Element(*box, "imgIcon", {0, 250}, {190, 190}), "icon_pause", pal::kViolet);

  engine::Handle<PopupPause> self(&popup);
  CaptionButton(*box, "ButtonResume", "Resume", {0, 40}, {620, 160}, "button_green", [self] {
    if (self) self->ButtonResume();
  }, 68);
  CaptionButton(*box, "ButtonRestart", "Restart", {0, -155}, {620, 160}, "button_blue", [self] {
    if (self) self->ButtonRestart();
  }, 68);
  CaptionButton(*box, "ButtonMainMenu", "Menu", {0, -350}, {620, 160}, "button_red", [self] {
    if (self) self->ButtonMainMenu();
  }, 68);
}

}  // namespace

engine::Prefab PopupPauseTemplate() {
  return PanelShell<PopupPause>(UI_PANEL::PopupPause, UIPanel::ANIM_IN::FROM_SCALE,
      UIPanel::ANIM_OUT::FADE_ALPHA, 0.25f, 0.2f, Content);
}

}  // namespace scenes::panels
