// The main screen: gold and lives along the top with the settings button, the title, the four ways to play
// stacked in the middle, and the daily reward and lucky wheel as two big cards at the bottom, each with its
// badge in the corner.

#include "scenes/panels/PanelBuild.h"
#include "scenes/panels/PanelTemplates.h"
#include "screens/MainScreen.h"

namespace scenes::panels {
namespace {

using engine::Object;
using engine::Vec2;

// A rounded counter: icon on the left, number beside it.
engine::Text* Counter(Object& root, const std::string& name, const char* icon, const std::string& iconName,
                      const std::string& textName, Vec2 centre, engine::Color color) {
  Object* group = Element(root, name, centre, {330, 116});
  Sliced(*group, "panel_dark");
  Picture(*Element(*group, iconName, {-112, 0}, {92, 92}), icon);
  engine::Text* text = NumberLabel(*Element(*group, textName, {40, 2}, {220, 100}), "0", 58, color);
  text->style.alignH = engine::TextAlignH::Left;
  return text;
}

// A small "!" dot on a card's corner.
Object* Badge(Object& card, const std::string& name, Vec2 centre) {
  Object* badge = Element(card, name, centre, {92, 92});
  Picture(*badge, "badge", pal::kRed);
  Label(*Stretched(*badge, "txtMark"), "!", 60, pal::kCream);
  return badge;
}

// A big square card with a picture, a caption and a badge.
Object* Card(Object& root, const std::string& name, Vec2 centre, const char* picture, Vec2 pictureSize,
             const std::string& caption, std::function<void()> onClick) {
  Object* card = Element(root, name, centre, {440, 400});
  Sliced(*card, "panel");
  auto* button = card->AddComponent<engine::Button>();
  button->onClick.AddListener(button, std::move(onClick));
  Picture(*Element(*card, "img", {0, 40}, pictureSize), picture);
  Label(*Element(*card, "txt", {0, -140}, {400, 80}), caption, 50, pal::kCream);
  return card;
}

void Content(MainScreen& screen, Object& root) {
  engine::Handle<MainScreen> self(&screen);
  auto call = [self](void (MainScreen::*method)()) {
    return [self, method] {
      if (self) (self.get()->*method)();
    };
  };

  Picture(*Stretched(root, "imgBackground"), "bg_menu");

  screen.txtGold = Counter(root, "groupGold", "icon_gold", "imgGold", "txtGold", {-330, 850}, pal::kGold);
  engine::Text* life = Counter(root, "groupLife", "icon_life", "imgLife", "txtLife", {60, 850}, pal::kPink);
  screen.txtLife = life;
  // The lives' number stops short of the plus button beside it.
  if (auto* rect = life->object().GetComponent<engine::RectTransform>()) {
    rect->sizeDelta = {190, 100};
    life->object().transform.localPosition.x = 25;
  }
  // The plus on the lives counter opens the lives popup.
  Object* lifeGroup = life->object().parent();
  engine::Button* buyLife =
      IconButton(*lifeGroup, "OnClickBuyLife", "badge", {180, 0}, {88, 88}, call(&MainScreen::OnClickBuyLife));
  buyLife->GetComponent<engine::Image>()->color = pal::kLime;
  Label(*Stretched(buyLife->object(), "txtPlus"), "+", 66, pal::kInk);
  IconButton(root, "OnClickSetting", "icon_settings", {440, 850}, {120, 120}, call(&MainScreen::OnClickSetting));

  Label(*Element(root, "txtTitle", {0, 620}, {1040, 200}), "LANEBEAT", 160, pal::kGold)->style.outlineWidth = 6;
  Label(*Element(root, "txtSubtitle", {0, 480}, {1000, 80}), "tap the beat, win the night", 50, pal::kCyan, false);

  CaptionButton(root, "OnClickStory", "Story Mode", {0, 280}, {720, 160}, "button_green", call(&MainScreen::OnClickStory),
                66);
  CaptionButton(root, "OnClickFreePlay", "Free Play", {0, 90}, {720, 160}, "button_blue",
                call(&MainScreen::OnClickFreePlay), 66);
  CaptionButton(root, "OnClickTopHit", "Top Hits", {0, -100}, {720, 160}, "button_yellow",
                call(&MainScreen::OnClickTopHit), 66);
  screen.btnEndless = CaptionButton(root, "btnEndless", "Endless", {0, -290}, {720, 160}, "button_red",
                                    call(&MainScreen::OnClickEndless), 66);

  Object* reward = Card(root, "OnClickReward", {-250, -650}, "icon_gold", {200, 200}, "Daily Reward",
                        call(&MainScreen::OnClickReward));
  screen.notiLogin = Badge(*reward, "notiLogin", {180, 160});
  Object* lucky = Card(root, "OnClickLucky", {250, -650}, "wheel", {240, 240}, "Lucky Wheel",
                       call(&MainScreen::OnClickLucky));
  screen.notiLucky = Badge(*lucky, "notiLucky", {180, 160});
}

}  // namespace

engine::Prefab MainScreenTemplate() {
  return PanelShell<MainScreen>(UI_PANEL::MainScreen, UIPanel::ANIM_IN::FADE_ALPHA,
      UIPanel::ANIM_OUT::NONE, 0.3f, 0.25f, Content);
}

}  // namespace scenes::panels
