#pragma once
// ObjectMove: a falling note. Released by the gameplay controller at the top of its lane, it falls while the
// game plays, placed each frame where the chart clock puts it on its straight path (y = y0 + speedReal ×
// (chart time − t0)), never by adding up frame steps; player notes are judged by taps (Active) or missed
// below the tap window, opponent notes and automatic moves play themselves at the target line, and a hit
// hold keeps scoring while its lane stays pressed, one tick per full 0.1 s of chart time held.

#include <array>
#include <cstdint>
#include <string>

#include "content/NoteTiming.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/Prefab.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

class GameplayController;

class ObjectMove : public engine::Component {
 public:
  // The judgement bands, world y.
  static constexpr float kTapWindowTop = -2.5f;     // exclusive
  static constexpr float kTapWindowBottom = -4.4f;  // exclusive
  static constexpr float kPerfectTop = -3.3f;       // exclusive
  static constexpr float kPerfectBottom = -3.6f;    // inclusive
  static constexpr float kTargetY = content::kNoteTargetY;
  static constexpr float kMissY = -4.5f;
  static constexpr float kHoldTickSeconds = 0.1f;
  static constexpr float kTapDespawnSeconds = 0.1f;
  static constexpr int kScorePerfect = 500;
  static constexpr int kScoreGood = 250;
  // What a missed player note costs.
  static constexpr int kScoreMiss = -3000;
  static constexpr int kScoreHoldTick = 30;

  // The arrow picture of each lane.
  std::array<std::string, 4> spr{};
  // The hold tail picture of each lane (shown on the trail).
  std::array<std::string, 4> sprTrail{};
  engine::Handle<engine::SpriteRenderer> img;
  // World units per second along y (negative: down). The chart build step's note times rely on this value.
  float speedMoveDefault = content::kNoteSpeedMoveDefault;
  // The hold trail under the arrow; scaled to (1, hold beats, 0).
  engine::Handle<engine::Object> transTrail;
  // The hit effect of each lane, spawned from its pool where the note is hit.
  std::array<const engine::Prefab*, 4> effectArrow{};

  float speedReal = 0;
  engine::Transform* tf = nullptr;
  // Lane 0-3, or -1 to -3 for an automatic move of lanes 1-3.
  int32_t type = 0;
  bool ishit = false;
  // Not judged yet.
  bool active = false;
  // A player hold whose hold is not over.
  bool isBonusScore = false;
  // Below this y a hit hold is over: -3.5 - 2 x hold beats.
  float y = 0;
  // Seconds since the last hold tick.
  float time = 0;
  // Hold length in beats, 0 for a tap note.
  float _time = 0;
  engine::Handle<GameplayController> controller;

  // Readies a note just released; `scale` is the hold length in beats. It starts its path where it stands,
  // at the controller's chart time (PlaceOnClock sets another start).
  void SetActive(GameplayController* control, int typ, float scale, float speed, bool isHit);
  // The note is at `y0` at chart time `t0` (the spawner: the spawn line at the note's timeStart) and is put
  // where that path has it now.
  void PlaceOnClock(float y0, double t0);
  // A tap hit the note: scores it by its distance from the target line. Does nothing once judged.
  void Active();
  // The same for a press at chart time `chartTime`: judged, and left, where its path had it then. Returns the
  // score given (0 when it was judged already).
  int ActiveAt(double chartTime);

  // Where the note's path has it at chart time `chartTime`.
  [[nodiscard]] float PositionAt(double chartTime) const;
  // The chart time its path crosses the target line.
  [[nodiscard]] double ArrivalTime() const;
  // The chart time a hit hold is over (its path passes `y`).
  [[nodiscard]] double HoldEndTime() const;

  // Counts SetActive calls: tells a reused pooled note from the one it was before.
  [[nodiscard]] uint64_t serial() const { return serial_; }
  // Where the note was last placed at the chart's own speed, world y: every judgement reads this (or
  // PositionAt), whatever the scroll speed shows on screen.
  [[nodiscard]] float PositionY() const { return chartY_; }

  // How fast notes move on screen against the chart's speed (the player's scroll speed); read at SetActive.
  // 1 puts every note on screen where it is judged.
  float scroll = 1;
  // The on-screen y of a note at `chartY` (its position at the chart's speed) for a scroll speed: the
  // distance from the target line grows with the scroll speed, so every note still crosses the line at its
  // time.
  [[nodiscard]] static float ScreenY(float chartY, float scroll);
  // The signed timing error of a press at chart time `chartTime`, ms: negative early, positive late (the
  // press less the note's arrival at the target line).
  [[nodiscard]] float TimingErrorMsAt(double chartTime) const;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Despawn();
  // Places the note at `chartY` on its path and on screen where the scroll speed shows that.
  void MoveTo(float chartY);
  [[nodiscard]] double ChartNow() const;
  void EndHold();
  uint64_t serial_ = 0;
  float chartY_ = 0;
  // The path: at chart time pathTime_ the note is at pathY_.
  float pathY_ = 0;
  double pathTime_ = 0;
  // A hit hold: chart time of the hit and the ticks scored since.
  double holdFrom_ = 0;
  int holdTicks_ = 0;
};
