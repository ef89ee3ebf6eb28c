// The win screen: the total gold along the top, a bright title, the grade picture with the perfect
// percentage under it, the score and the gold won on a card, the breakdown of the game (counts, longest
// combo, accuracy, the timing histogram), then the bonus, Retry beside Next (story mode) and, after a few
// seconds, the way back to the menu.

#include <string>

#include "scenes/panels/PanelBuild.h"
#include "scenes/panels/PanelTemplates.h"
#include "screens/WinScreen.h"

namespace scenes::panels {
namespace {

using engine::Object;

// Lays out the result screen from top to bottom with starting texts such as "0" and "+0", and
// stores in the screen the widgets that depend on the game just played.
void Content(WinScreen& screen, Object& root) {
  // Clicks go through a handle, so one that comes after the screen has been destroyed does
  // nothing.
  engine::Handle<WinScreen> self(&screen);
  auto call = [self](void (WinScreen::*method)()) {
    return [self, method] {
      if (self) (self.get()->*method)();
    };
  };

  Picture(*Stretched(root, "imgBackground"), "bg_menu");
  // The dimming layer is only there for the look, so it is kept from catching touches.
  Dim(root, 0.35f)->raycastTarget = false;

  Object* total = Element(root, "groupGoldTotal", {-300, 850}, {400, 116});
  Sliced(*total, "panel_dark");
  Picture(*Element(*total, "imgGold", {-130, 0}, {92, 92}), "icon_gold");
  engine::Text* totalText = NumberLabel(*Element(*total, "txtGoldTotal", {55, 2}, {250, 100}), "0", 58, pal::kGold);
  // Left aligned so that a growing number extends away from the coin: the text box begins at x
  // -70, 14 units right of the icon's edge at -84.
  totalText->style.alignH = engine::TextAlignH::Left;
  screen.txtGoldTotal = totalText;

  engine::Text* title = Label(*Element(root, "txtTitle", {0, 720}, {1040, 160}), "YOU WIN!", 132, pal::kGold);
  title->style.outlineWidth = 6;

  // Added before the grade picture at the same centre, 400 units wide against 240, so it shows as
  // a halo around it.
  Picture(*Element(root, "imgGlow", {0, 520}, {400, 400}), "circle_soft", pal::kGold.WithAlpha(0.55f))->raycastTarget =
      false;
  // Reads the name list already held by the screen, which therefore needs at least seven entries
  // before this runs.
  screen.imgPerfect = Picture(*Element(root, "imgPerfect", {0, 520}, {240, 240}), screen.sprPerfect[6].c_str());
  screen.txtPerfect = Label(*Element(root, "txtPerfect", {0, 368}, {900, 80}), "Perfect:0%", 60, pal::kCyan);

  Object* card = Element(root, "groupResult", {0, 210}, {820, 220});
  Sliced(*card, "panel");
  Label(*Element(*card, "txtScoreTitle", {-200, 56}, {360, 64}), "SCORE", 42, pal::kCream, false);
  screen.txtScore = NumberLabel(*Element(*card, "txtScore", {-200, -26}, {380, 100}), "0", 76, pal::kCream);
  Label(*Element(*card, "txtGoldTitle", {200, 56}, {360, 64}), "GOLD", 42, pal::kCream, false);
  Picture(*Element(*card, "imgGold", {95, -26}, {84, 84}), "icon_gold");
  engine::Text* goldText = NumberLabel(*Element(*card, "txtGold", {250, -26}, {240, 100}), "+0", 70, pal::kGold);
  goldText->style.alignH = engine::TextAlignH::Left;
  screen.txtGold = goldText;

  // The breakdown: counts, longest combo and accuracy, and the timing of the hits.
  Object* breakdown = Element(root, "groupBreakdown", {0, -130}, {900, 420});
  Sliced(*breakdown, "panel_dark");
  screen.txtCounts = Label(*Element(*breakdown, "txtCounts", {0, 160}, {860, 64}), "PERFECT 0   GOOD 0   MISS 0", 42,
                           pal::kCream);
  screen.txtComboAccuracy = Label(*Element(*breakdown, "txtComboAccuracy", {0, 96}, {860, 64}),
                                  "MAX COMBO 0   ACCURACY 100.00%", 42, pal::kGold);
  constexpr float kBarWidth = 52;
  constexpr float kBarGap = 10;
  constexpr float kBaseY = -80;
  // The number of bars comes from the screen's own array, so the layout follows if its size
  // changes.
  const int bins = int(screen.imgHistogram.size());
  // Centre of the first bar, chosen so the row is symmetrical about x 0. With 10 bins the row is
  // 10 * 52 + 9 * 10 = 610 wide, the first centre is -305 + 26 = -279, and the last is -279 + 9 *
  // 62 = 279.
  const float left = -(bins * kBarWidth + (bins - 1) * kBarGap) / 2 + kBarWidth / 2;
  for (int i = 0; i < bins; ++i) {
    Object* bar = Element(*breakdown, "imgHistogram" + std::to_string(i), {left + i * (kBarWidth + kBarGap), kBaseY},
                          {kBarWidth, 4});
    // The pivot is at the bottom edge, so a change of height makes the bar grow upwards from
    // kBaseY and not in both directions.
    bar->GetComponent<engine::RectTransform>()->pivot = {0.5f, 0.0f};
    // With 10 bins, 0 to 4 are early and 5 to 9 late. The centres of bars 4 and 5 are then -31 and
    // 31, so the 4 unit centre line fits in the 10 unit gap between them. An odd count would put
    // the middle bar on the late side, under the line.
    const bool early = i < bins / 2;
    screen.imgHistogram[size_t(i)] = Picture(*bar, "white", early ? pal::kCyan : pal::kOrange);
  }
  // The zero line between the early and the late half.
  Picture(*Element(*breakdown, "imgHistogramCentre", {0, kBaseY + WinScreen::kHistogramHeight / 2},
                   {4, WinScreen::kHistogramHeight + 16}),
          "white", pal::kCream.WithAlpha(0.6f));
  Label(*Element(*breakdown, "txtEarly", {-370, kBaseY + 30}, {140, 50}), "EARLY", 32, pal::kCyan);
  Label(*Element(*breakdown, "txtLate", {370, kBaseY + 30}, {140, 50}), "LATE", 32, pal::kOrange);
  screen.txtTiming = Label(*Element(*breakdown, "txtTiming", {0, -145}, {860, 60}), "mean 0 ms, spread 0 ms", 38,
                           pal::kCream, false);

  engine::Button* bonus = CaptionButton(root, "btnBonus", "   Bonus x5", {0, -440}, {760, 150}, "button_yellow",
                                        call(&WinScreen::ButtonBonus), 66);
  // The coin lies on top of the button and must let touches through to it.
  Picture(*Element(bonus->object(), "imgGold", {-250, 0}, {100, 100}), "icon_gold")->raycastTarget = false;
  screen.btnBonus = bonus;

  screen.btnRetry = CaptionButton(root, "btnRetry", "Retry", {0, -610}, {380, 140}, "button_green",
                                  call(&WinScreen::ButtonRetry), 60);
  engine::Button* next = CaptionButton(root, "btnNext", "Next Week", {200, -610}, {380, 140}, "button_blue",
                                       call(&WinScreen::ButtonNext), 52);
  // Stored as an object, so hiding it takes the caption and the lock badge along, as both are its
  // children.
  screen.btnNext = &next->object();
  // A badge on the button's corner, clear of its caption.
  Object* lock = Element(next->object(), "imgNextLocked", {170, 50}, {76, 76});
  // The badge covers part of the button, so it must not catch the button's touches.
  Picture(*lock, "icon_lock")->raycastTarget = false;
  screen.imgNextLocked = lock;

  screen.btnClose = CaptionButton(root, "btnClose", "Main Menu", {0, -785}, {560, 130}, "button_grey",
                                  call(&WinScreen::ButtonMainMenu), 56);
  // The same button under a second field, so the back key and the visible button lead to the same
  // method.
  screen.backKeyButton = screen.btnClose;
}

}  // namespace

// The shell is given the panel id, its animations and Content, which fills the root for the
// WinScreen type named here.
engine::Prefab WinScreenTemplate() {
  return PanelShell<WinScreen>(UI_PANEL::WinScreen, UIPanel::ANIM_IN::FROM_SCALE,
      UIPanel::ANIM_OUT::NONE, 0.35f, 0.25f, Content);
}

}  // namespace scenes::panels
