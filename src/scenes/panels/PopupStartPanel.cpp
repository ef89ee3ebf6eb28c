// The countdown picture: a big number in the middle of the stage. It never takes a touch, so a finger
// already on a lane is not blocked, and it hides at once so the next picture can follow.

#include "scenes/panels/PanelBuild.h"
#include "scenes/panels/PanelTemplates.h"
#include "screens/PopupStart.h"

namespace scenes::panels {
namespace {

void Content(PopupStart& popup, engine::Object& root) {
  engine::Object* o = Element(root, "img", {0, 160}, {420, 420});
  engine::Image* picture = Picture(*o, popup.lsSprite[0].c_str());
  picture->raycastTarget = false;
  popup.img = picture;
}

}  // namespace

engine::Prefab PopupStartTemplate() {
  return PanelShell<PopupStart>(UI_PANEL::PopupStart, UIPanel::ANIM_IN::FROM_SCALE,
      UIPanel::ANIM_OUT::NONE, 0.12f, 0, Content);
}

}  // namespace scenes::panels
