/*
 * Builds the play field's object tree in code and wires its parts into GameplayController by
 * pointer. Lane buttons, touch areas, decorations and hint hang under groupTap, which is switched
 * off last, so one switch shows or hides them together. A press travels from a lane's Button
 * through a handle to the controller's OnTouchDown, and a release to OnTouchUp. Notes, hit effects
 * and ratings are prefabs instead: static objects holding a builder function, so pointers to them
 * stay valid for the run.
 */
#include "scenes/gameplay/PlayField.h"

#include <array>
#include <memory>
#include <string>

#include "core/AutoDestroy.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/Trail.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/object/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/AudioSpectrum.h"
#include "gameplay/AudioSyncColor.h"
#include "gameplay/AudioSyncScale.h"
#include "gameplay/Autoplay.h"
#include "gameplay/CameraSize.h"
#include "gameplay/FixTrailEffect.h"
#include "gameplay/GameplayController.h"
#include "gameplay/ObjectMove.h"
#include "gameplay/ObjectPerfect.h"
#include "screens/QuickStart.h"
#include "gameplay/TextTut.h"
#include "scenes/gameplay/LaneKeyLabels.h"
#include "scenes/art/GameArt.h"
#include "scenes/gameplay/HitFlash.h"
#include "scenes/gameplay/LaneHitArea.h"
#include "content/ContentLoad.h"

namespace scenes {
namespace {

using engine::Color;
using engine::Object;
using engine::Vec3;

// "arrow_" + lane 1 -> "arrow_down": the lane's picture or skeleton of that kind.
std::string LaneAsset(const char* kind, int lane) { return kind + std::string(lanes::At(lane).assetName); }

// Draw order inside the layers: indicators under the buttons, hold tails under the arrows.
constexpr int kOrderIndicator = -20;
constexpr int kOrderButton = -10;
constexpr int kOrderDecoration = -30;
constexpr int kOrderTrail = 0;
constexpr int kOrderArrow = 10;
constexpr int kOrderHit = 20;
constexpr int kOrderRating = 30;

constexpr float kButtonScale = 0.6f;
constexpr float kIndicatorScale = 0.75f;
constexpr float kArrowScale = 0.9f;
// The hold tail picture's own height in world units (96 px at 133 px a unit); a hold shows 2 units a beat.
constexpr float kHoldBodyHeight = 96.0f / 133.0f;

engine::anim::AnimationLibrary& Skeletons() {
  // The run's one, shared with the play screen's figures and the art.
  return *engine::anim::AnimationLibrary::ForRun(content::AssetDir() + "/skeletons");
}

// One template serves all four lanes: ObjectMove receives the arrow picture, tail picture and hit
// effect of each, indexed by lane, and the sprites below are left without a picture here.
void BuildNote(Object& root) {
  auto* move = root.AddComponent<ObjectMove>();
  for (int lane = 0; lane < lanes::kCount; ++lane) {
    move->spr[size_t(lane)] = LaneAsset("arrow_", lane);
    move->sprTrail[size_t(lane)] = LaneAsset("hold_body_", lane);
    move->effectArrow[size_t(lane)] = &HitEffectPrefab(lane);
  }
  Object* trail = root.AddChild("transTrail");
  Object* body = trail->AddChild("body");
  body->transform.localPosition = {0, 1, 0};
  // The body is 2 units tall and centred at y 1, so it spans 0 to 2 above transTrail's origin, one
  // beat of hold. The picture is 96 / 133 = 0.72 units high, so the y scale is about 2.77. Scaling
  // transTrail by 3 in y would give 6 units, still starting at the arrow.
  body->transform.localScale = {1, 2 / kHoldBodyHeight, 1};
  auto* tail = body->AddComponent<engine::SpriteRenderer>();
  tail->SetSortingOrder(kOrderTrail);
  move->transTrail = trail;

  Object* img = root.AddChild("img");
  img->transform.localScale = {kArrowScale, kArrowScale, 1};
  auto* arrow = img->AddComponent<engine::SpriteRenderer>();
  arrow->SetSortingOrder(kOrderArrow);
  move->img = arrow;
  // A short streak behind the falling arrow; wiped when the note goes back to the pool.
  auto* streak = img->AddComponent<engine::anim::Trail>();
  streak->time = 0.08f;
  streak->startWidth = 0.55f;
  streak->startColor = Color::White().WithAlpha(0.18f);
  // One below the hold tail, so the streak never covers it.
  streak->SetSortingOrder(kOrderTrail - 1);
  root.AddComponent<FixTrailEffect>()->trails = {streak};
}

// The effect is its own timer: HitFlash plays the burst on enable and AutoDestroy returns the
// object to the pool. Whoever spawns it has nothing to clean up.
void BuildHitEffect(Object& root, int lane) {
  auto* sprite = root.AddComponent<engine::SpriteRenderer>();
  sprite->SetSprite(LaneAsset("hit_effect_", lane));
  sprite->SetSortingOrder(kOrderHit);
  root.AddComponent<HitFlash>();
  auto* sparks = root.AddChild("sparks")->AddComponent<engine::anim::ParticleSystem>();
  // HitFlash calls Play from its OnEnable, so the sparks must not start by themselves as well.
  sparks->settings.playOnEnable = false;
  sparks->settings.bursts = {{0, 10}};
  sparks->settings.duration = 0.3f;
  sparks->settings.lifetime = {0.2f, 0.35f};
  sparks->settings.speed = {3, 6};
  sparks->settings.size = {0.08f, 0.16f};
  sparks->settings.look = engine::anim::ParticleSettings::Look::Star;
  sparks->settings.startColor = lanes::At(lane).color;
  sparks->settings.endColor = Color::White().WithAlpha(0);
  sparks->settings.seed = uint32_t(11 + lane);
  sparks->SetSortingOrder(kOrderHit + 1);
  auto* retire = root.AddComponent<AutoDestroy>();
  // Must outlast HitFlash's default 0.3 seconds and the longest spark life, 0.35; a shorter time
  // would cut the burst off. Raise it together with either of them.
  retire->timeOut = 0.35f;
  retire->typeDestroy = TYPE_DESTROY::DESPAWN;
}

// No picture is chosen here; ObjectPerfect gets the sprite through its image field.
void BuildRating(Object& root) {
  auto* picture = root.AddComponent<engine::SpriteRenderer>();
  picture->SetSortingOrder(kOrderRating);
  root.AddComponent<ObjectPerfect>()->image = picture;
}

// The order matters: the skeleton data is set before Initialize, and the animation goes on track 0
// of the skeleton set up from it. The returned pointer belongs to the object, so callers only keep
// it for reference.
engine::anim::SkeletonAnimation* AddSkeleton(Object& o, const std::string& key, const char* animation, bool loop,
                                             int order) {
  auto* ske = o.AddComponent<engine::anim::SkeletonAnimation>();
  ske->skeletonData = Skeletons().Skeleton(key);
  ske->Initialize(true);
  ske->SetAnimation(0, animation, loop);
  ske->SetLayer(engine::DrawLayer::GameplayCanvas);
  ske->SetSortingOrder(order);
  return ske;
}

// Glows at the ends of the target line that swell on the beat, and the line itself that changes colour;
// they sit with the lanes, shown only while a game is played.
void BuildDecorations(Object& field) {
  Object* line = field.AddChild("TargetLine");
  line->transform.localPosition = {0, kTargetLineY, 0};
  // The divisor takes the white picture as 0.08 units across, so the line comes out 5.4 wide and
  // 0.05 high: 5.4 / 0.08 = 67.5 and 0.05 / 0.08 = 0.625.
  line->transform.localScale = {5.4f / 0.08f, 0.05f / 0.08f, 1};
  auto* lineSprite = line->AddComponent<engine::SpriteRenderer>();
  lineSprite->SetSprite("white");
  lineSprite->color = Color::White().WithAlpha(0.25f);
  lineSprite->SetLayer(engine::DrawLayer::GameplayCanvas);
  lineSprite->SetSortingOrder(kOrderDecoration);
  auto* color = line->AddComponent<AudioSyncColor>();
  color->bias = 12;
  color->timeStep = 0.2f;
  color->timeToBeat = 0.05f;
  color->restSmoothTime = 3;
  // The same as the sprite's starting colour above, so the line doesn't jump when the component
  // first drives it. Change both together.
  color->restColor = Color::White().WithAlpha(0.25f);
  for (const lanes::Lane& lane : lanes::kLanes) color->beatColors.push_back(lane.color.WithAlpha(0.8f));

  for (int side = 0; side < 2; ++side) {
    Object* glow = field.AddChild(side == 0 ? "GlowLeft" : "GlowRight");
    // The line reaches from -2.7 to 2.7, so each glow is centred just past an end and takes the
    // colour of the outer lane on its side.
    glow->transform.localPosition = {side == 0 ? -2.75f : 2.75f, kTargetLineY, 0};
    auto* sprite = glow->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite("circle_soft");
    sprite->color = (side == 0 ? lanes::At(0).color : lanes::At(3).color).WithAlpha(0.45f);
    sprite->SetLayer(engine::DrawLayer::GameplayCanvas);
    sprite->SetSortingOrder(kOrderDecoration);
    auto* pulse = glow->AddComponent<AudioSyncScale>();
    pulse->bias = 12;
    pulse->timeStep = 0.2f;
    pulse->timeToBeat = 0.06f;
    pulse->restSmoothTime = 4;
    pulse->restScale = {1, 1, 1};
    pulse->beatScale = {1.35f, 1.35f, 1};
  }
}

void Build(engine::Scene&) {
  Object* camera = Object::Create("CameraSize");
  camera->AddComponent<CameraSize>();

  Object* root = Object::Create("GameplayController");
  root->AddComponent<AudioSpectrum>();
  auto* controller = root->AddComponent<GameplayController>();
  // A pointer to the static prefab, not a copy; it outlives the scene.
  controller->noteTemplate = &NotePrefab();


  Object* groupTap = root->AddChild("groupTap");
  controller->groupTap = groupTap;
  // The decorations belong to the lanes: the menus never show them.
  BuildDecorations(*groupTap);
  for (int lane = 0; lane < lanes::kCount; ++lane) {
    const float x = kLaneX[size_t(lane)];
    // Indicators hang under the root, not groupTap, so hiding groupTap leaves them active; they
    // start in their "deactive" animation instead.
    Object* indicator = root->AddChild("lsEffectObjectMoveDown" + std::to_string(lane));
    indicator->transform.localPosition = {x, kTargetLineY + 0.35f, 0};
    indicator->transform.localScale = {kIndicatorScale, kIndicatorScale, 1};
    controller->lsEffectObjectMoveDown[size_t(lane)] =
        AddSkeleton(*indicator, LaneAsset("lane_indicator_", lane), "deactive", false, kOrderIndicator);

    Object* button = groupTap->AddChild("lsButton" + std::to_string(lane));
    button->transform.localPosition = {x, kTargetLineY, 0};
    button->transform.localScale = {kButtonScale, kButtonScale, 1};
    controller->lsButton[size_t(lane)] =
        AddSkeleton(*button, LaneAsset("lane_button_", lane), "idle", false, kOrderButton);

    // With the lanes, so that a hold's sparks go when a game ends or pauses.
    Object* hold = groupTap->AddChild("objEffectScore" + std::to_string(lane));
    hold->transform.localPosition = {x, kTargetLineY, 0};
    auto* sparks = hold->AddComponent<engine::anim::ParticleSystem>();
    auto& s = sparks->settings;
    // Waits for an explicit Play; as it loops, the hold effect then runs until it is stopped.
    s.playOnEnable = false;
    s.looping = true;
    s.duration = 1;
    s.emissionRate = 36;
    // Room to spare: 36 sparks a second living at most 0.45 seconds make about 16 alive at once.
    s.maxParticles = 48;
    s.lifetime = {0.25f, 0.45f};
    s.speed = {2, 4};
    s.direction = 90;
    s.spread = 70;
    s.spawnRadius = 0.3f;
    s.size = {0.1f, 0.2f};
    s.look = engine::anim::ParticleSettings::Look::Glow;
    s.startColor = lanes::At(lane).color;
    // A different seed per lane, 3 to 6, so neighbouring holds don't throw identical sparks.
    s.seed = uint32_t(3 + lane);
    sparks->SetSortingOrder(kOrderHit);
    controller->objEffectScore[size_t(lane)] = sparks;
  }

  // The lane areas a finger presses, and the hint, on the gameplay canvas.
  Object* canvasObject = groupTap->AddChild("LaneCanvas");
  auto* canvas = canvasObject->AddComponent<engine::Canvas>();
  canvas->SetLayer(engine::DrawLayer::GameplayCanvas);
  // The button listeners below capture this handle rather than the raw pointer, so a press
  // arriving after the controller is gone does nothing.
  engine::Handle<GameplayController> owner(controller);
  root->AddComponent<QuickStart>();
  auto* autoplay = root->AddComponent<Autoplay>();
  autoplay->controller = owner;
  // Autoplay is part of every play field but runs only when it was requested.
  autoplay->SetEnabled(Autoplay::requested());
  for (int lane = 0; lane < lanes::kCount; ++lane) {
    Object* area = canvasObject->AddChild("OnTouchDown" + std::to_string(lane));
    area->AddComponent<engine::RectTransform>();
    auto* hitImage = area->AddComponent<engine::Image>();
    // The image is there to give the area a surface, not to be seen; with equal pressed and normal
    // colours, a press doesn't tint it either.
    hitImage->color = Color::Clear();
    auto* button = area->AddComponent<engine::Button>();
    button->pressedColor = button->normalColor;
    button->onPress.AddListener(button, [owner, lane] {
      if (GameplayController* c = owner.get()) c->OnTouchDown(lane);
    });
    button->onRelease.AddListener(button, [owner, lane] {
      if (GameplayController* c = owner.get()) c->OnTouchUp(lane);
    });
    auto* place = area->AddComponent<LaneHitArea>();
    place->lane = lane;
    // Centred on the lane and 1.4 wide, from y -7 up to -2. That is 1.5 above the target line at
    // -3.5, so a finger slightly high still counts.
    place->world = {kLaneX[size_t(lane)] - 0.7f, -7.0f, 1.4f, 5.0f};
    // Autoplay holds the very buttons a finger presses, so both share the listeners above.
    autoplay->buttons[size_t(lane)] = button;
  }

  // Sits on the canvas object rather than on a label: it switches the labels off, and from an
  // inactive object its LateUpdate could not switch them on again.
  auto* keyLabels = canvasObject->AddComponent<LaneKeyLabels>();
  for (int lane = 0; lane < lanes::kCount; ++lane) {
    Object* label = canvasObject->AddChild("lsKeyLabel" + std::to_string(lane));
    label->AddComponent<engine::RectTransform>()->sizeDelta = {LaneKeyLabels::kLabelWidth, 56};
    auto* text = label->AddComponent<engine::Text>();
    text->style.size = 34;
    text->style.bold = true;
    text->style.outlineWidth = 3;
    text->style.outlineColor = art::palette::kInk;
    text->color = art::palette::kCream;
    keyLabels->laneX[size_t(lane)] = kLaneX[size_t(lane)];
    keyLabels->lsKeyLabel[size_t(lane)] = text;
    // Hidden until LaneKeyLabels finds that the keyboard was used last.
    label->SetActive(false);
  }

  Object* tut = canvasObject->AddChild("objTut");
  auto* tutRect = tut->AddComponent<engine::RectTransform>();
  tutRect->SetAnchorPoint({0.5f, 0.5f}, {900, 120});
  // Measured from the canvas centre, where the anchor is, so the hint lies below the middle.
  tut->transform.localPosition = {0, -230, 0};
  Object* txtObject = tut->AddChild("txt");
  txtObject->AddComponent<engine::RectTransform>()->Stretch();
  auto* txt = txtObject->AddComponent<engine::Text>();
  txt->text = "Tap each arrow as it lands on its button";
  txt->style.size = 44;
  txt->style.bold = true;
  txt->style.outlineWidth = 3;
  txt->style.outlineColor = art::palette::kInk;
  auto* textTut = tut->AddComponent<TextTut>();
  textTut->txt = txt;
  controller->objTut = textTut;

  // Comes last, once everything is wired. When the group is shown, each LaneHitArea's OnEnable
  // then registers its button under the lane number set above.
  groupTap->SetActive(false);
}

}  // namespace

// Made on the first call and kept, so every caller gets the same address.
const engine::Prefab& NotePrefab() {
  static const engine::Prefab prefab{"noteTemplate", BuildNote};
  return prefab;
}

const engine::Prefab& HitEffectPrefab(int lane) {
  static const std::array<engine::Prefab, lanes::kCount> prefabs = [] {
    std::array<engine::Prefab, lanes::kCount> out;
    for (int i = 0; i < lanes::kCount; ++i) {
      // The lane index is captured by value, since the builder runs long after this loop has
      // ended.
      out[size_t(i)] = {"effectArrow" + std::to_string(i), [i](Object& root) { BuildHitEffect(root, i); }};
    }
    return out;
  }();
  // The mask keeps the index within the four lanes: 5 gives lane 1 and -1 gives lane 3. It relies
  // on kCount being 4.
  return prefabs[size_t(lane & 3)];
}

const engine::Prefab& RatingPrefab() {
  static const engine::Prefab prefab{"objStateTemplate", BuildRating};
  return prefab;
}

void BuildPlayField(engine::Scene& scene) { Build(scene); }

}  // namespace scenes
