#pragma once

#include <array>
#include <memory>
// GameplayController: plays a chart. When a game starts it prepares the chart and the counters and counts
// down; then, every frame while the game plays, it advances its own chart clock and releases the chart's
// notes one by one into the four lanes. It judges taps on the lane buttons, chains the songs of a story week
// or an endless run, and ends the game (won, lost, left or restarted).
//
// The chart clock (engine::ChartClock) starts at 0 at the countdown's go step and follows game time while
// playing; the song's music is started on the exact sample that chart time MusicDelaySeconds (less the
// player's offset) falls on, and from then on the clock follows the music as it is heard. Every frame each
// note is placed where the chart clock puts it, and every note due is released in that frame. A press is
// judged at its own time (engine::InputTime), against where the notes were at that moment.
//
// PauseTiming / ResumeTiming stop and restart the chart clock and the music together; every pause and resume
// of a game (the pause popup, a loss and its continue, a count-in) goes through them.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "content/Catalogue.h"
#include "content/NoteTiming.h"
#include "core/Lanes.h"
#include "engine/audio/ChartClock.h"
#include "engine/event/Relay.h"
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

// A judged press: what the tap scored and how far from the note's arrival it was.
struct NoteJudgement {
  int lane = 0;
  int score = 0;        // ObjectMove::kScorePerfect or kScoreGood
  bool perfect = false;
  // Chart time of the press less the note's arrival at the target line, in ms: negative early, positive late.
  float errorMs = 0;
  double chartTime = 0;  // when the press happened, on the chart clock
};

class GameplayController : public engine::Component {
 public:
  static constexpr int kLaneCount = lanes::kCount;
  static constexpr float kWinDelaySeconds = 5.0f;
  static constexpr float kContinueDelaySeconds = 1.0f;
  static constexpr float kEndlessLoadingSeconds = 0.5f;
  static constexpr const char* kWinCall = "OnWinGame";
  static constexpr const char* kContinueCall = "Continue";
  // The music is put on its start sample this long before it is due (more than any output's buffering).
  static constexpr double kMusicScheduleAheadSeconds = 0.25;
  // The player's offset, bounds in ms (positive: the sound reaches the player late).
  static constexpr int kOffsetMinMs = -300;
  static constexpr int kOffsetMaxMs = 300;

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
  float time = 0;  // the chart clock, seconds (a copy of chartClock's value, kept each frame)
  int32_t index = 0;
  int32_t index2 = 0;
  // Position in the week (story) or in the catalogue (endless).
  int32_t indexSong = 0;
  float timeDelay = 0;
  // Where each lane's notes are released: its column, on the spawn line.
  std::array<engine::Vec2, kLaneCount> posStart{{{lanes::kLanes[0].x, content::kNoteSpawnY},
                                                  {lanes::kLanes[1].x, content::kNoteSpawnY},
                                                  {lanes::kLanes[2].x, content::kNoteSpawnY},
                                                  {lanes::kLanes[3].x, content::kNoteSpawnY}}};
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
  // starts. It changes only where notes are drawn: each note keeps its path at the chart's speed, and below
  // 1 it is released that much earlier so that it still falls from the top.
  float scrollSpeed = 1;

  // Relay listeners.
  void OnPlay();
  void OnEnd(bool isPause);
  void OnActiveTarget(bool isActive);
  void OnContinue();
  void OnStartEffectBonus(int32_t x);
  void OnEnEffectBonus();

  // Lane buttons. A press or release is timed by engine::InputTime::Current().
  void OnTouchDown(int typ);
  void OnTouchUp(int touch);
  // The same at real time `realTime` (the Time::Current().unscaledTime axis).
  void OnTouchDownAt(int typ, double realTime);
  void OnTouchUpAt(int touch, double realTime);
  // A missed player note leaves the live list.
  void RemoveObjectMove(ObjectMove* obj);

  // Song flow.
  [[nodiscard]] bool CanNextSong() const;
  void NextSong();
  void NextSongEndless();
  void Continue();
  void OnWinGame();

  // Pauses the chart clock and the song together (the game stops: Context::Current().isPlaying false); resume
  // restarts both from where the chart stood. Safe to call when no game runs or when already so.
  void PauseTiming();
  void ResumeTiming();
  // The live controller's PauseTiming / ResumeTiming, for screens and popups; nothing without one.
  static void PauseGameTiming();
  static void ResumeGameTiming();

  // The chart clock now (brought to this frame), and at real time `realTime` near this frame.
  [[nodiscard]] double ChartTime();
  [[nodiscard]] double ChartTimeAt(double realTime);
  [[nodiscard]] const engine::ChartClock& chartClock() const { return chartClock_; }
  // Where the song's music is on the chart clock, once it is heard.
  [[nodiscard]] std::optional<double> MusicTime() const { return chartClock_.musicTime(); }
  // A game has passed its go step and has not ended.
  [[nodiscard]] bool gameRunning() const { return gameRunning_; }
  // Chart time of the last release that left lane `lane` unheld.
  [[nodiscard]] double LaneReleasedAt(int lane) const;

  // The player's offset in ms, clamped to kOffsetMinMs … kOffsetMaxMs; applies from the next song start.
  void SetOffsetMs(int offsetMs);
  [[nodiscard]] int offsetMs() const { return offsetMs_; }

  // Every judged press.
  engine::Relay<const NoteJudgement&> OnNoteJudged;
  NoteJudgement lastJudgement;

  // Seconds between countdown steps for a chart of `bpm`: 100 / bpm, at most 1.
  [[nodiscard]] static float CountdownStepSeconds(float bpm);
  // The countdown before a song is running (its "go" not reached yet).
  [[nodiscard]] bool countdownRunning() const { return corStart != 0; }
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
  // How long before its timeStart a note is released: a slow scroll speed shows more of its path.
  [[nodiscard]] double ReleaseLeadSeconds() const;
  // The timeStart of the last note released (the chart is over no sooner than that).
  double lastReleasedStart_ = 0;
  void StartChart();
  void StartMusic();
  void StartMusicIfDue();
  void UpdateClock();
  void ShowLanes(bool show);
  void StopNextSong();
  [[nodiscard]] bool LaneHasLiveNote(int lane) const;
  void PlayIndicatorOut(int lane);

  engine::RoutineId corNext_ = 0;
  // Where the pending next-song wait started from.
  int32_t nextFromSong_ = 0;
  Difficult nextFromDiff_ = Difficult::EASY;
  bool loadingShown_ = false;
  // The music prepared for the current song and the next one; held so the work is not thrown away.
  std::array<std::shared_ptr<engine::AudioClip>, 2> preparedMusic_{};

  engine::ChartClock chartClock_;
  bool gameRunning_ = false;
  // The song's music waits for its start sample; it begins at chart time musicStartChart_.
  bool musicPending_ = false;
  double musicStartChart_ = 0;
  int offsetMs_ = 0;
  std::array<double, kLaneCount> laneReleasedAt_{};
};
