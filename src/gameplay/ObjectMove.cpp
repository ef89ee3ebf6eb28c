#include "gameplay/ObjectMove.h"

#include <algorithm>
#include <cmath>

#include "core/Context.h"
#include "core/EventGlobalManager.h"
#include "core/SimplePool.h"
#include "engine/anim/Trail.h"
#include "engine/object/Object.h"
#include "engine/object/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/GameplayController.h"
#include "gameplay/PlayFieldEvents.h"

void ObjectMove::Awake() { tf = &transform(); }

float ObjectMove::ScreenY(float chartY, float scroll) {
  // At 1x the screen is the judgement position itself, to the bit.
  if (scroll == 1.0f) return chartY;
  return kTargetY + (chartY - kTargetY) * scroll;
}

float ObjectMove::TimingErrorMs() const {
  if (speedReal == 0) return 0;
  return (kTargetY - chartY_) / std::fabs(speedReal) * 1000.0f;
}

void ObjectMove::MoveTo(float chartY) {
  chartY_ = chartY;
  engine::Vec3 p = tf->position();
  p.y = ScreenY(chartY_, scroll);
  tf->SetPosition(p);
}

void ObjectMove::StartAbove(float leadSeconds) {
  active = false;
  isBonusScore = false;
  MoveTo(chartY_ - speedReal * std::max(0.0f, leadSeconds));
  preview_ = true;
}

void ObjectMove::SetActive(GameplayController* control, int typ, float scale, float speed, bool isHit) {
  if (!tf) tf = &transform();
  // Released where it was put: the spawn line, or wherever a test puts it.
  chartY_ = tf->position().y;
  preview_ = false;
  controller = engine::Handle<GameplayController>(control);
  type = typ;
  ishit = isHit;
  isBonusScore = isHit && scale != 0;
  _time = scale;
  time = 0;
  const int lane = std::clamp(std::abs(typ), 0, 3);
  if (isHit) {
    if (img) img->SetSprite(spr[size_t(lane)]);
    if (engine::Object* trail = transTrail.get()) {
      trail->transform.localScale = {1, scale * scroll, 0};
      if (auto* body = trail->GetComponentInChildren<engine::SpriteRenderer>(true); body && !sprTrail[size_t(lane)].empty()) {
        body->SetSprite(sprTrail[size_t(lane)]);
      }
    }
    y = kTargetY - 2 * scale;
  } else {
    if (img) img->sprite = nullptr;
    if (engine::Object* trail = transTrail.get()) trail->transform.localScale = {0, 0, 0};
  }
  // A streak behind the arrow, if the template gives it one, belongs to visible notes only.
  if (img) {
    if (auto* streak = img->object().GetComponent<engine::anim::Trail>()) {
      streak->Clear();
      streak->emitting = isHit;
    }
  }
  active = true;
  speedReal = speedMoveDefault * speed;
  if (scroll != 1.0f) MoveTo(chartY_);
  releasedFrame_ = engine::Time::frameCount;
  ++serial_;
  CancelInvoke();
}

void ObjectMove::Despawn() { SimplePool::Despawn(&object()); }

void ObjectMove::Update() {
  if (!Context::isPlaying) return;
  const float dt = engine::Time::deltaTime;
  if ((isBonusScore || active || preview_) && releasedFrame_ != engine::Time::frameCount) MoveTo(chartY_ + speedReal * dt);
  if (preview_) return;
  const float posY = PositionY();
  if (posY < kTargetY && active) {
    if (!ishit) {
      active = false;
      if (IPlayField* field = IPlayField::Instance()) {
        if (type < 0) field->OnAddMove(-type, _time);
        else field->OnEnemyHit(type, _time);
      }
      Despawn();
      return;
    }
    if (posY < kMissY) {
      active = false;
      isBonusScore = false;
      if (IPlayField* field = IPlayField::Instance()) field->OnMiss();
      Despawn();
      if (GameplayController* c = controller.get()) c->RemoveObjectMove(this);
      return;
    }
  }
  if (isBonusScore && !active) {
    const auto& held = Context::selectedButton;
    if (std::find(held.begin(), held.end(), type) != held.end() && posY >= y) {
      time += dt;
      if (time > kHoldTickSeconds) {
        time = 0;
        if (IPlayField* field = IPlayField::Instance()) field->OnAddScore(kScoreHoldTick);
      }
    } else {
      isBonusScore = false;
      Despawn();
      EventGlobalManager::Instance()->OnEndEffectBonus.Dispatch();
    }
  }
}

void ObjectMove::Active() {
  if (!active) return;
  active = false;
  const float posY = PositionY();
  if (IPlayField* field = IPlayField::Instance()) {
    field->OnHitTiming(TimingErrorMs());
    field->OnAddMove(type, _time);
    field->OnAddScore(posY >= kPerfectBottom && posY < kPerfectTop ? kScorePerfect : kScoreGood);
  }
  if (isBonusScore) {
    EventGlobalManager::Instance()->OnStartEffectBonus.Dispatch(type);
    time = 0;
  } else {
    Invoke("Despawn", kTapDespawnSeconds, [this] { Despawn(); });
  }
  if (type >= 0 && type < 4 && effectArrow[size_t(type)]) {
    SimplePool::Spawn(*effectArrow[size_t(type)], tf->position(), {}, true);
  }
}
