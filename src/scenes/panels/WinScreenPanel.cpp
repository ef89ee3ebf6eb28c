// The win screen: the total gold along the top, a bright title, the grade picture with the perfect
// percentage under it, the score and the gold won on a card, then the bonus, Next (story mode) and, after a
// few seconds, the way back to the menu.

#include "scenes/PanelCatalogue.h"
#include "scenes/panels/PanelBuild.h"
#include "screens/WinScreen.h"

namespace scenes::panels {
namespace {

using engine::Object;

void Content(WinScreen& screen, Object& root) {
  engine::Handle<WinScreen> self(&screen);
  auto call = [self](void (WinScreen::*method)()) {
    return [self, method] {
      if (self) (self.get()->*method)();
    };
  };

  Picture(*Stretched(root, "imgBackground"), "bg_menu");
  Dim(root, 0.35f)->raycastTarget = false;

  Object* total = Element(root, "groupGoldTotal", {-300, 850}, {400, 116});
  Sliced(*total, "panel_dark");
  Picture(*Element(*total, "imgGold", {-130, 0}, {92, 92}), "icon_gold");
  engine::Text* totalText = NumberLabel(*Element(*total, "txtGoldTotal", {55, 2}, {250, 100}), "0", 58, pal::kGold);
  totalText->style.alignH = engine::TextAlignH::Left;
  screen.txtGoldTotal = totalText;

  engine::Text* title = Label(*Element(root, "txtTitle", {0, 690}, {1040, 180}), "YOU WIN!", 150, pal::kGold);
  title->style.outlineWidth = 6;

  Picture(*Element(root, "imgGlow", {0, 410}, {560, 560}), "circle_soft", pal::kGold.WithAlpha(0.55f))->raycastTarget =
      false;
  screen.imgPerfect = Picture(*Element(root, "imgPerfect", {0, 410}, {340, 340}), screen.sprPerfect[6].c_str());
  screen.txtPerfect = Label(*Element(root, "txtPerfect", {0, 190}, {900, 100}), "Perfect:0%", 72, pal::kCyan);

  Object* card = Element(root, "groupResult", {0, -40}, {820, 300});
  Sliced(*card, "panel");
  Label(*Element(*card, "txtScoreTitle", {-200, 70}, {360, 80}), "SCORE", 48, pal::kCream, false);
  screen.txtScore = NumberLabel(*Element(*card, "txtScore", {-200, -25}, {380, 110}), "0", 84, pal::kCream);
  Label(*Element(*card, "txtGoldTitle", {200, 70}, {360, 80}), "GOLD", 48, pal::kCream, false);
  Picture(*Element(*card, "imgGold", {95, -25}, {90, 90}), "icon_gold");
  engine::Text* goldText = NumberLabel(*Element(*card, "txtGold", {250, -25}, {240, 110}), "+0", 76, pal::kGold);
  goldText->style.alignH = engine::TextAlignH::Left;
  screen.txtGold = goldText;

  engine::Button* bonus = CaptionButton(root, "btnBonus", "   Bonus x5", {0, -340}, {760, 180}, "button_yellow",
                                        call(&WinScreen::ButtonBonus), 70);
  Picture(*Element(bonus->object(), "imgGold", {-250, 0}, {110, 110}), "icon_gold")->raycastTarget = false;
  screen.btnBonus = bonus;

  engine::Button* next = CaptionButton(root, "btnNext", "Next Week", {0, -560}, {760, 160}, "button_blue",
                                       call(&WinScreen::ButtonNext), 64);
  screen.btnNext = &next->object();
  Object* lock = Element(next->object(), "imgNextLocked", {300, 0}, {100, 100});
  Picture(*lock, "icon_lock")->raycastTarget = false;
  screen.imgNextLocked = lock;

  screen.btnClose = CaptionButton(root, "btnClose", "Main Menu", {0, -760}, {560, 140}, "button_grey",
                                  call(&WinScreen::ButtonMainMenu), 58);
}

const PanelTemplate registration{PanelShell<WinScreen>(UI_PANEL::WinScreen, UIPanel::ANIM_IN::FROM_SCALE,
                                                       UIPanel::ANIM_OUT::NONE, 0.35f, 0.25f, Content)};

}  // namespace
}  // namespace scenes::panels
