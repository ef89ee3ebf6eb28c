// The play screen: the stage behind the lanes. The opponent stands on the left, the player's character on
// the right facing it, the partner between them on a speaker at the back; score, hearts and the pause button
// along the top with the progress bar (or, in endless mode, the high score) and the accuracy under them; the
// combo and the EARLY / LATE marker under the rating picture. The middle of the
// screen stays clear for the falling notes and the rating picture (world y 3, canvas y +576).

#include <memory>
#include <string>

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "screens/PlayScreen.h"
#include "scenes/gameplay/PlayField.h"
#include "scenes/gameplay/WorldPoint.h"
#include "scenes/panels/PanelBuild.h"
#include "scenes/panels/PanelTemplates.h"
#include "content/ContentLoad.h"

namespace scenes::panels {
namespace {

using engine::Object;
using engine::Vec2;

constexpr float kCharacterScale = 140;  // canvas units per skeleton unit
constexpr float kPartnerScale = 118;
constexpr float kFeetY = -250;
constexpr float kSideX = 292;
constexpr float kTopY = 852;
// The feedback under the rating picture (world y 3), in world y: it follows the world at any window shape.
constexpr float kTimingWorldY = 2.33f;
constexpr float kComboWorldY = 1.72f;
constexpr float kComboCaptionWorldY = 1.25f;

std::shared_ptr<engine::anim::AnimationLibrary> Characters() {
  // The run's one, shared by every figure that shows a character, the play field and the art.
  return engine::anim::AnimationLibrary::ForRun(content::AssetDir() + "/skeletons");
}

engine::anim::SkeletonAnimation* Figure(Object& parent, const std::string& name, Vec2 feet, float scale,
                                        const char* skeleton, bool flipX) {
  Object* o = Element(parent, name, feet, {1, 1});
  o->transform.localScale = {scale, scale, 1};
  auto* figure = o->AddComponent<engine::anim::SkeletonAnimation>();
  figure->space = engine::anim::DrawSpace::Canvas;
  figure->drawnByOwner = true;
  figure->flipX = flipX;
  if (skeleton) {
    figure->skeletonData = Characters()->Skeleton(skeleton);
    figure->Initialize(true);
    figure->SetAnimation(0, "idle", true);
  }
  return figure;
}

// A soft shadow under a figure's feet.
void Shadow(Object& parent, const std::string& name, Vec2 feet, float width) {
  Picture(*Element(parent, name, {feet.x, feet.y + 6}, {width, width * 0.22f}), "circle_soft",
          engine::Color(0.02f, 0.0f, 0.08f, 0.55f));
}

void Content(PlayScreen& screen, Object& root) {
  screen.characterLibrary = Characters();
  screen.objStateTemplate = &RatingPrefab();

  Object* bg = Stretched(root, "Background");
  screen.Background = Picture(*bg, "bg_stage_1");

  // The stage.
  Object* stage = Stretched(root, "groupStage");
  Object* speaker = Element(*stage, "imgSpeaker", {0, kFeetY + 175}, {300, 190});
  Sliced(*speaker, "panel_dark");
  Picture(*Element(*speaker, "imgCone", {0, 0}, {150, 150}), "circle_soft", pal::kViolet);
  Shadow(*stage, "imgShadowPartner", {0, kFeetY + 268}, 250);
  screen.skePartner = Figure(*stage, "skePartner", {0, kFeetY + 270}, kPartnerScale, "partner", false);

  Shadow(*stage, "imgShadowEnemy", {-kSideX, kFeetY}, 330);
  screen.skeEnemy = Figure(*stage, "skeEnemy", {-kSideX, kFeetY}, kCharacterScale, nullptr, false);
  // The picture opponent: its frame animation moves imgEnemy in the data's units inside this group.
  Object* enemyGroup = Element(*stage, "groupEnemy", {-kSideX, kFeetY}, {1, 1});
  enemyGroup->transform.localScale = {170, 170, 1};
  Object* enemy = enemyGroup->AddChild("imgEnemy");
  auto* enemyRect = enemy->AddComponent<engine::RectTransform>();
  enemyRect->pivot = {0.5f, 0.04f};
  enemyRect->sizeDelta = {2.2f, 2.2f};
  auto* enemyPicture = enemy->AddComponent<engine::Image>();
  enemyPicture->raycastTarget = false;
  screen.imgEnemy = enemyPicture;
  auto* frames = enemy->AddComponent<engine::anim::Animator>();
  engine::Handle<engine::Image> pictureHandle(enemyPicture);
  frames->applyLook = [pictureHandle](std::string_view picture, engine::Color tint) {
    engine::Image* img = pictureHandle.get();
    if (!img) return;
    if (!picture.empty() && img->spriteName() != picture) img->SetSprite(picture);
    img->color = tint;
  };
  screen.animEnemy = frames;
  enemy->SetActive(false);

  Shadow(*stage, "imgShadowPlayer", {kSideX, kFeetY}, 330);
  screen.skePlayer = Figure(*stage, "skePlayer", {kSideX, kFeetY}, kCharacterScale, "player", true);

  // The top bar.
  Object* top = Stretched(root, "groupTop");
  Picture(*Element(*top, "imgTopShade", {0, 860}, {1080, 260}), "white", engine::Color(0.03f, 0.02f, 0.1f, 0.45f));

  engine::Handle<PlayScreen> self(&screen);
  IconButton(*top, "ButtonPause", "icon_pause", {-450, kTopY}, {130, 130}, [self] {
    if (self) self->ButtonPause();
  });

  screen.skeEffectScore = Figure(*top, "skeEffectScore", {0, kTopY}, 120, "score_burst", false);
  Object* scoreBox = Element(*top, "groupScore", {0, kTopY}, {460, 136});
  Sliced(*scoreBox, "panel_dark");
  Label(*Element(*scoreBox, "txtScoreCaption", {0, 44}, {420, 40}), "SCORE", 30, pal::kCyan);
  screen.txtScore = NumberLabel(*Element(*scoreBox, "txtScore", {0, -12}, {440, 90}), "0", 76, pal::kGold);

  Object* heartBox = Element(*top, "groupHeart", {400, kTopY}, {230, 116});
  Sliced(*heartBox, "panel_dark");
  Picture(*Element(*heartBox, "imgHeart", {-52, 0}, {84, 84}), "icon_life");
  screen.txtHeart = NumberLabel(*Element(*heartBox, "txtHeart", {48, 0}, {110, 100}), "6", 68, pal::kCream);

  Object* progress = Element(*top, "objProgess", {-95, kTopY - 122}, {620, 40});
  Sliced(*progress, "progress_back");
  Object* fill = Stretched(*progress, "imgProgess");
  auto* bar = Picture(*fill, "progress_fill", engine::Color::White(), engine::Image::Type::Filled);
  bar->fillMethod = engine::FillMethod::Horizontal;
  bar->fillAmount = 0;
  screen.imgProgess = bar;
  screen.objProgess = progress;

  engine::Text* high = Label(*Element(*top, "txtMaxScore", {0, kTopY - 122}, {900, 70}), "High Score : 0", 50,
                             pal::kGold);
  high->style.shrinkToFit = true;
  screen.txtMaxScore = high;
  high->object().SetActive(false);

  engine::Text* accuracy = Label(*Element(*top, "txtAccuracy", {385, kTopY - 122}, {230, 60}), "100.00%", 42,
                                 pal::kCream);
  accuracy->style.alignH = engine::TextAlignH::Right;
  screen.txtAccuracy = accuracy;

  // Feedback under the rating picture (canvas y +576), well above the target line and the lane buttons.
  Object* feedback = Stretched(root, "groupFeedback");
  engine::Text* timing = Label(*Element(*feedback, "txtTiming", {0, 448}, {420, 76}), "EARLY", 58, pal::kCyan);
  timing->style.outlineWidth = 4;
  screen.txtTiming = timing;
  timing->object().AddComponent<WorldPoint>()->world = {0, kTimingWorldY};
  timing->object().SetActive(false);
  engine::Text* combo = Label(*Element(*feedback, "txtCombo", {0, 330}, {420, 140}), "0", 118, pal::kGold);
  combo->style.outlineWidth = 6;
  screen.txtCombo = combo;
  combo->object().AddComponent<WorldPoint>()->world = {0, kComboWorldY};
  combo->object().SetActive(false);
  engine::Text* caption = Label(*Element(*feedback, "txtComboCaption", {0, 240}, {320, 56}), "COMBO", 44, pal::kCream);
  caption->style.outlineWidth = 3;
  screen.txtComboCaption = caption;
  caption->object().AddComponent<WorldPoint>()->world = {0, kComboCaptionWorldY};
  caption->object().SetActive(false);

  // How to play, low on the stage (clear of the countdown pictures) during the first song's countdown.
  Object* howTo = Element(root, "groupHowTo", {0, -330}, {940, 400});
  // Shown over the play field: it must never take a touch meant for the lanes.
  Sliced(*howTo, "panel_dark")->raycastTarget = false;
  Label(*Element(*howTo, "txtHowToTitle", {0, 130}, {860, 80}), "HOW TO PLAY", 60, pal::kGold);
  engine::Text* howText = Label(*Element(*howTo, "txtHowTo", {0, -40}, {860, 240}), "", 42, pal::kCream, false);
  howText->style.wrap = true;
  screen.txtHowTo = howText;
  screen.groupHowTo = howTo;
  howTo->SetActive(false);
}

}  // namespace

engine::Prefab PlayScreenTemplate() {
  return PanelShell<PlayScreen>(UI_PANEL::PlayScreen, UIPanel::ANIM_IN::FADE_ALPHA,
      UIPanel::ANIM_OUT::NONE, 0.35f, 0.3f, Content);
}

}  // namespace scenes::panels
