#pragma once
// What the notes and the gameplay controller tell the play screen, and the countdown picture they ask for.
//
// The play screen implements IPlayField and records itself when it is shown:
//
//   class PlayScreen : public UIPanel, public IPlayField { ... };
//   IPlayField::SetInstance(this, lifeToken());    // in Show, beside PlayScreen::Instance
//
// The gameplay side only ever talks to IPlayField::Instance(), so it runs (and is tested) with any field,
// including none: every call is then dropped.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/object/Handle.h"

class IPlayField {
 public:
  virtual ~IPlayField() = default;

  // A player move: a hit of lane `anim` (0-3), or an automatic move; `time` is the hold length in beats.
  virtual void OnAddMove(int anim, float time) = 0;
  // A score change: one of ObjectMove::kScorePerfect, kScoreGood, kScoreHoldTick (a hold tick) or kScoreMiss.
  virtual void OnAddScore(int sc) = 0;
  virtual void OnMiss() = 0;
  // The signed timing error of the hit about to be scored, ms (negative early, positive late); comes just
  // before that hit's OnAddMove and OnAddScore.
  virtual void OnHitTiming(float errorMs) { (void)errorMs; }
  // An opponent note reached the target line.
  virtual void OnEnemyHit(int anim, float time) = 0;
  // The song now selected in story mode has another opponent.
  virtual void ChangeEnemy() = 0;
  // Endless mode: the opponent of the catalogue song `indexSong`.
  virtual void ChangeEnemyEndless(int indexSong) = 0;
  // The chart of a won game is over.
  virtual void OnWin() = 0;
  // The number of player notes of the game (the progress bar's and the perfect percentage's denominator).
  virtual void SetMaxMove(int32_t maxMove) = 0;

  // The live play field, or nullptr when none is shown or it has been destroyed.
  [[nodiscard]] static IPlayField* Instance();
  // `life` is the owning component's token: the field reads as gone once that component is destroyed.
  static void SetInstance(IPlayField* field, const std::shared_ptr<engine::LifeToken>& life);
  static void ClearInstance(const IPlayField* field);
};

// Seams for the pieces of a game that live in other folders, one set per run. Unset, the call is dropped and
// logged as an error once per run, so a game tested without them still runs.
struct GameplayHooks {
  // Shows countdown picture `type` (0 three, 1 two, 2 one, 3 go) for `duration` seconds (PopupStart::Show).
  std::function<void(int type, float duration)> showCountdown;

  // The current run's hooks, made on first use.
  [[nodiscard]] static GameplayHooks& Current();

  // Through the run's hook.
  static void ShowCountdown(int type, float duration);
};
