#pragma once

#include <array>
#include <memory>
// GameplayController: plays a chart. When a game starts it prepares the chart and the counters and counts
// down; then, every frame while the game plays, it advances its own chart clock and releases the chart's
// notes one by one into the four lanes. It judges taps on the lane buttons, chains the songs of a story week
// or an endless run, and ends the game (won, lost, left or restarted).
//
// The chart clock starts at 0 at the countdown's go step and grows by the game's frame time while playing;
// the music is asked for at the same moment to start MusicDelaySeconds later. The two are never compared.

#include <array>
#include <cstdint>
#include <vector>

#include "content/Catalogue.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/Math.h"
#include "engine/object/Prefab.h"
#include "engine/routine/Routine.h"

namespace engine {
class AudioClip;
class Object;
namespace anim {
class ParticleSystem;
class SkeletonAnimation;
}  // namespace anim
}  // namespace engine

class ObjectMove;
class TextTut;

class GameplayController : public engine::Component {
 public:
  static constexpr int kLaneCount = 4;
  static constexpr float kWinDelaySeconds = 5.0f;
  static constexpr float kContinueDelaySeconds = 1.0f;
  static constexpr float kEndlessLoadingSeconds = 0.5f;
  static constexpr const char* kWinCall = "OnWinGame";
  static constexpr const char* kContinueCall = "Continue";

  // Scene references.
  const engine::Prefab* noteTemplate = nullptr;
  // The lane buttons; shown while a game is playing.
  engine::Handle<engine::Object> groupTap;
  std::array<engine::Handle<engine::anim::ParticleSystem>, kLaneCount> objEffectScore{};
  engine::Handle<TextTut> objTut;
  // "idle", "action".
  std::array<engine::Handle<engine::anim::SkeletonAnimation>, kLaneCount> lsButton{};
  // "deactive", "in", "idle", "out".
  std::array<engine::Handle<engine::anim::SkeletonAnimation>, kLaneCount> lsEffectObjectMoveDown{};

  // Run time.
  bool enable = false;
  float time = 0;  // the chart clock, seconds
  int32_t index = 0;
  int32_t index2 = 0;
  // Position in the week (story) or in the catalogue (endless).
  int32_t indexSong = 0;
  float timeDelay = 0;
  std::array<engine::Vec2, kLaneCount> posStart{{{-2.1f, 4.5f}, {-0.7f, 4.5f}, {0.7f, 4.5f}, {2.1f, 4.5f}}};
  const WeekConfig* weekConfig = nullptr;
  const content::Song* song = nullptr;
  const SongConfig* songConfig = nullptr;
  // Every note this controller has spawned, each once.
  std::vector<engine::Handle<ObjectMove>> lsObjectMoveAll;
  // The live player notes, in release order.
  std::vector<engine::Handle<ObjectMove>> lsObjectMove;
  engine::RoutineId corStart = 0;
  bool mustHit = false;
  std::vector<engine::Handle<ObjectMove>> lsCache;
  // The player's scroll speed (0.5 to 3, 1 the chart's own), read from the saved settings when a game
  // starts. It changes only where notes are drawn; below 1 notes are released early enough to fall from the
  // top, and each is judged from its own chart time as at 1.
  float scrollSpeed = 1;

  // Relay listeners.
  void OnPlay();
  void OnEnd(bool isPause);
  void OnActiveTarget(bool isActive);
  void OnContinue();
  void OnStartEffectBonus(int32_t x);
  void OnEnEffectBonus();

  // Lane buttons.
  void OnTouchDown(int typ);
  void OnTouchUp(int touch);
  // A missed player note leaves the live list.
  void RemoveObjectMove(ObjectMove* obj);

  // Song flow.
  [[nodiscard]] bool CanNextSong() const;
  void NextSong();
  void NextSongEndless();
  void Continue();
  void OnWinGame();

  // Seconds between countdown steps for a chart of `bpm`: 100 / bpm, at most 1.
  [[nodiscard]] static float CountdownStepSeconds(float bpm);
  // The chart is over and the next song (story, endless) has not started yet.
  [[nodiscard]] bool nextSongPending() const { return corNext_ != 0; }

 protected:
  void OnEnable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  engine::Routine Countdown(float delay);
  engine::Routine WaitNextSong(float waitSeconds);
  engine::Routine WaitNextSongEndless(float waitSeconds);
  void OnChartOver();
  void SpawnNote(const content::Notes& section, const content::SectionNotes& note);
  // Releases, ahead of their time, the notes a slow scroll speed must already show.
  void ReleaseEarlyNotes();
  void ResetEarlyNotes();
  void StartChart();
  void StartMusic();
  void ShowLanes(bool show);
  void StopNextSong();
  [[nodiscard]] bool LaneHasLiveNote(int lane) const;
  void PlayIndicatorOut(int lane);

  engine::RoutineId corNext_ = 0;
  // The next note to release early (section, note) and the notes released early, in chart order.
  int32_t earlyIndex_ = 0;
  int32_t earlyIndex2_ = 0;
  std::vector<engine::Handle<ObjectMove>> early_;
  // Where the pending next-song wait started from.
  int32_t nextFromSong_ = 0;
  Difficult nextFromDiff_ = Difficult::EASY;
  bool loadingShown_ = false;
  // The music prepared for the current song and the next one; held so the work is not thrown away.
  std::array<std::shared_ptr<engine::AudioClip>, 2> preparedMusic_{};
};
