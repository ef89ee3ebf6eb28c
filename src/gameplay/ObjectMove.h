#pragma once
// ObjectMove: a falling note. Released by the gameplay controller at the top of its lane, it moves down by
// itself while the game plays; player notes are judged by taps (Active) or missed below the tap window,
// opponent notes and automatic moves play themselves at the target line, and a hit hold keeps scoring while
// its lane stays pressed.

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

  // Readies a note just released; `scale` is the hold length in beats.
  void SetActive(GameplayController* control, int typ, float scale, float speed, bool isHit);
  // A tap hit the note: scores it by its distance from the target line. Does nothing once judged.
  void Active();

  // Counts SetActive calls: tells a reused pooled note from the one it was before.
  [[nodiscard]] uint64_t serial() const { return serial_; }
  // Where the note is at the chart's own speed, world y: every judgement reads this, whatever the scroll
  // speed shows on screen.
  [[nodiscard]] float PositionY() const { return chartY_; }

  // How fast notes move on screen against the chart's speed (the player's scroll speed); read at SetActive.
  // 1 puts every note on screen where it is judged.
  float scroll = 1;
  // The on-screen y of a note at `chartY` (its position at the chart's speed) for a scroll speed: the
  // distance from the target line grows with the scroll speed, so every note still crosses the line at its
  // time. The one place that turns judgement positions into screen positions.
  [[nodiscard]] static float ScreenY(float chartY, float scroll);
  // The signed timing error of a press now, ms: negative early, positive late. The note crosses the target
  // line at its time in the music, so its distance from the line at the chart's speed is how far off the
  // press is. The one place a press's timing error comes from.
  [[nodiscard]] float TimingErrorMs() const;
  // A note released ahead of its chart time (a slow scroll speed must show it from the top earlier): it
  // starts `leadSeconds` of travel above the spawn line and cannot be judged until it is released again at
  // its own time.
  void StartAbove(float leadSeconds);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Despawn();
  void MoveTo(float chartY);
  uint64_t serial_ = 0;
  float chartY_ = 0;
  // Released ahead of its time by StartAbove: it only falls until the spawner releases it again.
  bool preview_ = false;
  // A note does not move in the frame it is released: it starts its fall at the spawn line on the next one,
  // whether it was made new (its first Update is then) or came back from the pool (its Update still runs).
  int64_t releasedFrame_ = -1;
};
