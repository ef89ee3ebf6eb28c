/*
 * Moves one pooled note along a straight line timed by the chart clock and turns its position into
 * hits, misses, opponent moves and hold ticks. SetActive has to run first: it starts the path and
 * sets active and isBonusScore, the two flags that Update and ActiveAt branch on; PlaceOnClock can
 * then replace the path's start. A press comes in through ActiveAt, while Update settles notes
 * that were not pressed and pays out a hold after its press. Results go to IPlayField when there
 * is one.
 */
#include "gameplay/ObjectMove.h"

#include <algorithm>
#include <cmath>

#include "core/Context.h"
#include "core/EventGlobalManager.h"
#include "core/SimplePool.h"
#include "engine/anim/Trail.h"
#include "engine/object/Check.h"
#include "engine/object/Object.h"
#include "engine/object/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/GameplayController.h"
#include "gameplay/PlayFieldEvents.h"

void ObjectMove::Awake() { tf = &transform(); }

// Scales the distance from the target line: at scroll 2 a note 3 units above it is drawn 6 above,
// and one on the line stays there.
float ObjectMove::ScreenY(float chartY, float scroll) {
  // At 1x the screen is the judgement position itself, to the bit.
  if (scroll == 1.0f) return chartY;
  return kTargetY + (chartY - kTargetY) * scroll;
}

float ObjectMove::TimingErrorMsAt(double chartTime) const { return float((chartTime - ArrivalTime()) * 1000.0); }

void ObjectMove::MoveTo(float chartY) {
  chartY_ = chartY;
  engine::Vec3 p = tf->position();
  p.y = ScreenY(chartY_, scroll);
  tf->SetPosition(p);
}

void ObjectMove::SetActive(GameplayController* control, int typ, float scale, float speed, bool isHit) {
  if (!tf) tf = &transform();
  // Released where it was put: the spawn line, or wherever a test puts it.
  chartY_ = tf->position().y;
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
      // Stretched by scroll just as the note's distance is: a 2-beat hold at scroll 1.5 gets a y
      // scale of 3.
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
  pathY_ = PositionY();
  pathTime_ = ChartNow();
  holdTicks_ = 0;
  if (scroll != 1.0f) MoveTo(chartY_);
  ++serial_;
  // Drops a delayed Despawn left from the note's earlier use, which would otherwise take the
  // reused note away.
  CancelInvoke();
}

double ObjectMove::ChartNow() const {
  GameplayController* c = controller.get();
  return c ? c->ChartTime() : engine::Time::Current().time;
}

// Belongs after SetActive, which overwrites the path's start and sets the speed and the active
// flag that PositionAt needs.
void ObjectMove::PlaceOnClock(float y0, double t0) {
  pathY_ = y0;
  pathTime_ = t0;
  MoveTo(PositionAt(ChartNow()));
}

// From y 4 at speedReal -5, the note is at 4 - 7.5 = -3.5 after 1.5 s.
float ObjectMove::PositionAt(double chartTime) const {
  if (!active && !isBonusScore) return PositionY();  // a judged tap stays where it was hit
  return float(double(pathY_) + double(speedReal) * (chartTime - pathTime_));
}

// Solves PositionAt for the time at kTargetY; a note that does not move has no crossing, so its
// path's start time stands in and nothing is divided by zero.
double ObjectMove::ArrivalTime() const {
  if (speedReal == 0) return pathTime_;
  return pathTime_ + double(kTargetY - pathY_) / double(speedReal);
}

double ObjectMove::HoldEndTime() const {
  if (speedReal == 0) return pathTime_;
  return pathTime_ + double(y - pathY_) / double(speedReal);
}

void ObjectMove::Despawn() { SimplePool::Despawn(&object()); }

void ObjectMove::Update() {
  if (!Context::Current().isPlaying) return;
  const double now = ChartNow();
  if (isBonusScore || active) {
    // The rules read where the note is on the chart clock; it is drawn where it will be when this frame is on
    // the screen (a windowed run's display lead; 0 headless).
    MoveTo(PositionAt(now + double(engine::Time::Current().displayLeadSeconds)));
    // MoveTo stored the y of the display time, so the y of the current chart time is put back for
    // the judgements.
    chartY_ = PositionAt(now);
  }
  const float posY = PositionY();
  if (posY < kTargetY && active) {
    if (!ishit) {
      // Cleared before the field is told, so the note counts as judged during those calls.
      active = false;
      if (IPlayField* field = IPlayField::Instance()) {
        // A negative type carries its lane in its size: -2 is reported as a player move of lane 2.
        if (type < 0) field->OnAddMove(-type, _time);
        else field->OnEnemyHit(type, _time);
      }
      Despawn();
      return;
    }
    // Between the target line and kMissY a player note stays active, so a late press can still hit
    // it.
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
    const auto& held = Context::Current().selectedButton;
    const bool pressed = std::find(held.begin(), held.end(), type) != held.end();
    const double end = HoldEndTime();
    GameplayController* c = controller.get();
    // Ticks on chart time, the remainder carried: the hold scores up to its release or its end, whichever
    // comes first, the same at every frame rate.
    double until = pressed ? std::min(now, end) : std::min(end, c ? c->LaneReleasedAt(type) : now);
    // Keeps the held time from going negative when the release time lies before the hit.
    until = std::max(until, holdFrom_);
    // Counts ticks from the hit, not from the last frame: 0.35 s held makes 3 due, and with 1
    // already scored the loop adds 2. The 1e-6 lets a hold of exactly 0.3 s reach its third tick
    // despite rounding.
    const int due = int(std::floor((until - holdFrom_) / double(kHoldTickSeconds) + 1e-6));
    for (; holdTicks_ < due; ++holdTicks_) {
      if (IPlayField* field = IPlayField::Instance()) field->OnAddScore(kScoreHoldTick);
    }
    time = float(until - holdFrom_ - holdTicks_ * double(kHoldTickSeconds));
    // Comes after the loop, so ticks earned up to the release or the end are still scored.
    if (!pressed || now > end) EndHold();
  }
}

void ObjectMove::EndHold() {
  isBonusScore = false;
  Despawn();
  EventGlobalManager::Instance()->OnEndEffectBonus.Dispatch();
}

void ObjectMove::Active() { ActiveAt(ChartNow()); }

// Does not test the tap window: an active note outside the perfect band scores kScoreGood wherever
// it is, so the caller must choose which note a press may hit.
int ObjectMove::ActiveAt(double chartTime) {
  if (!active) return 0;
  // Read before active is cleared, because PositionAt gives a judged tap its last placed position
  // instead of the one on its path.
  const float posY = PositionAt(chartTime);
  active = false;
  MoveTo(posY);
  const int score = posY >= kPerfectBottom && posY < kPerfectTop ? kScorePerfect : kScoreGood;
  if (IPlayField* field = IPlayField::Instance()) {
    field->OnHitTiming(TimingErrorMsAt(chartTime));
    field->OnAddMove(type, _time);
    field->OnAddScore(score);
  }
  if (isBonusScore) {
    EventGlobalManager::Instance()->OnStartEffectBonus.Dispatch(type);
    time = 0;
    holdFrom_ = chartTime;
    holdTicks_ = 0;
  } else {
    Invoke("Despawn", kTapDespawnSeconds, [this] { Despawn(); });
  }
  if (type >= 0 && type < 4) {
    if (const engine::Prefab* effect = effectArrow[size_t(type)]) {
      // Spawned at the on-screen position, which MoveTo has just set for the time of the press.
      SimplePool::Spawn(*effect, tf->position(), {}, true);
    } else {
      engine::WarningOncePerRun("ObjectMove.effectArrow" + std::to_string(type),
                                "ObjectMove: the note template has no hit effect for lane " + std::to_string(type) +
                                    " (effectArrow[" + std::to_string(type) + "] is unset), so its hits show none; "
                                    "the note's prefab sets one a lane");
    }
  }
  return score;
}
