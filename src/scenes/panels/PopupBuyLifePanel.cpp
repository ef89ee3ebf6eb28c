// The lives popup: a big heart, what one more heart per game means, the price in gold with the buy button,
// and the lucky wheel as the way to win more.

#include "scenes/panels/PanelBuild.h"
#include "scenes/panels/PanelTemplates.h"
#include "screens/PopupBuyLife.h"

namespace scenes::panels {
namespace {

using engine::Object;

// Builds the popup's object tree under the given root and stores in the popup the two parts it
// holds on to, the close button and the gold text. The template function hands Content to
// PanelShell along with the panel id and the transition settings. Clicks come back through a
// handle that is tested before each call, so a button does nothing once the popup is gone.
void Content(PopupBuyLife& popup, Object& root) {
  engine::Handle<PopupBuyLife> self(&popup);
  // Turns a member function into a click callback. The returned lambda copies the handle and the
  // method pointer, so it stays usable after Content has returned.
  auto call = [self](void (PopupBuyLife::*method)()) {
    return [self, method] {
      if (self) (self.get()->*method)();
    };
  };
  Dim(root);
  Object* box = Element(root, "groupBox", {0, 20}, {900, 1180});
  Sliced(*box, "panel");
  Object* badge = Element(*box, "groupTitle", {0, 530}, {600, 150});
  Sliced(*badge, "button_red");
  Label(*Stretched(*badge, "txtTitle"), "Extra Life", 80, pal::kCream);
  popup.backKeyButton = IconButton(*box, "Close", "icon_close", {400, 530}, {120, 120}, [self] {
    if (self) self->Close();
  });

  // The glow is added before the heart, so it is drawn behind it, and it lets pointer hits
  // through.
  Picture(*Element(*box, "imgGlow", {0, 290}, {420, 420}), "circle_soft", pal::kPink.WithAlpha(0.5f))->raycastTarget =
      false;
  Picture(*Element(*box, "imgLife", {0, 290}, {240, 240}), "icon_life");
  Label(*Element(*box, "txtPlus", {150, 200}, {160, 100}), "+1", 72, pal::kCream);
  engine::Text* about = Label(*Element(*box, "txtAbout", {0, 60}, {840, 150}),
                              "One more heart in every game,\nfor good!", 46, pal::kCream, false);
  about->style.wrap = true;

  Object* price = Element(*box, "groupPrice", {0, -110}, {520, 120});
  Sliced(*price, "panel_dark");
  Picture(*Element(*price, "imgGold", {-180, 0}, {96, 96}), "icon_gold");
  engine::Text* priceText = NumberLabel(*Element(*price, "txtGold", {40, 2}, {340, 100}), "0", 64, pal::kGold);
  popup.txtGold = priceText;

  CaptionButton(*box, "ButtonBuy", "Buy", {0, -290}, {560, 160}, "button_green", call(&PopupBuyLife::ButtonBuy), 70);
  CaptionButton(*box, "ButtonGetMore", "Spin the Wheel", {0, -460}, {560, 130}, "button_blue",
                call(&PopupBuyLife::ButtonGetMore), 52);
}

}  // namespace

engine::Prefab PopupBuyLifeTemplate() {
  return PanelShell<PopupBuyLife>(UI_PANEL::PopupBuyLife, UIPanel::ANIM_IN::FROM_SCALE,
      UIPanel::ANIM_OUT::TO_SCALE, 0.3f, 0.2f, Content);
}

}  // namespace scenes::panels
