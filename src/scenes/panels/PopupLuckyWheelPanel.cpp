// The lucky wheel popup: the big wheel with its pointer on top, the free spin button (or the countdown to the
// next free spin in its place), the extra spin and the close button.

#include "scenes/panels/PanelBuild.h"
#include "scenes/panels/PanelTemplates.h"
#include "screens/PopupLuckyWheel.h"

namespace scenes::panels {
namespace {

using engine::Object;

// Lays the wheel straight on the dimmed root, without a card, and gives the popup the parts that
// change while it is open: the wheel object, the free button, the countdown with its text, the
// extra spin and the close button. Spins start from callbacks that go through a tested handle into
// the popup's own methods.
void Content(PopupLuckyWheel& popup, Object& root) {
  engine::Handle<PopupLuckyWheel> self(&popup);
  auto call = [self](void (PopupLuckyWheel::*method)()) {
    return [self, method] {
      if (self) (self.get()->*method)();
    };
  };
  Dim(root, 0.9f);
  engine::Text* title = Label(*Element(root, "txtTitle", {0, 750}, {1000, 150}), "LUCKY WHEEL", 104, pal::kGold);
  title->style.outlineWidth = 6;
  Label(*Element(root, "txtHint", {0, 645}, {1000, 80}), "A free spin every 2 hours", 48, pal::kCream, false);

  Picture(*Element(root, "imgGlow", {0, 120}, {1040, 1040}), "circle_soft", pal::kViolet.WithAlpha(0.7f))
      ->raycastTarget = false;
  Object* wheel = Element(root, "objWheel", {0, 120}, {860, 860});
  Picture(*wheel, "wheel")->raycastTarget = false;
  popup.objWheel = wheel;
  // A sibling of the wheel, not its child, so turning objWheel leaves the pointer still. The
  // wheel's top edge is at 120 + 430 = 550 and the pointer reaches from 605 down to 455, so it
  // overlaps the rim.
  Object* pointer = Element(root, "imgPointer", {0, 530}, {120, 150});
  Picture(*pointer, "wheel_pointer")->raycastTarget = false;

  engine::Button* free = CaptionButton(root, "btnFree", "Free Spin", {0, -510}, {720, 180}, "button_green",
                                       call(&PopupLuckyWheel::ButtonFree), 72);
  popup.btnFree = free;

  // Same centre and size as btnFree, so either one fills the same spot. Content leaves both
  // active; choosing between them belongs to the popup.
  Object* countDown = Element(root, "btnCountDown", {0, -510}, {720, 180});
  Sliced(*countDown, "button_grey");
  Label(*Element(*countDown, "txtNext", {0, 42}, {680, 60}), "Next free spin in", 40, pal::kCream, false);
  popup.txtCountDown = Label(*Element(*countDown, "txtCountDown", {0, -28}, {680, 90}), "02:00:00", 68, pal::kCream);
  popup.btnCountDown = countDown;

  popup.btnExtraSpin = CaptionButton(root, "btnExtraSpin", "Extra Spin", {0, -730}, {560, 150}, "button_blue",
                                     call(&PopupLuckyWheel::ButtonExtraSpin), 60);
  popup.btnClose = IconButton(root, "btnClose", "icon_close", {450, 880}, {110, 110}, [self] {
    if (self) self->Close();
  });
  // The back key gets the very button the cross uses, so both close the popup the same way.
  popup.backKeyButton = popup.btnClose;
}

}  // namespace

engine::Prefab PopupLuckyWheelTemplate() {
  return PanelShell<PopupLuckyWheel>(UI_PANEL::PopupLuckyWheel, UIPanel::ANIM_IN::FROM_SCALE,
      UIPanel::ANIM_OUT::TO_SCALE, 0.3f, 0.2f, Content);
}

}  // namespace scenes::panels
