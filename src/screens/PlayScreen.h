#pragma once
// PlayScreen: the screen of a game in progress. It keeps score, hearts, progress and the perfect count, makes
// the three characters (player, partner, opponent) sing what is hit and played, shows the rating picture and
// the score burst, gives haptics, decides the loss when the hearts run out and opens the win screen at the
// end of a won chart. The notes and the gameplay controller reach it through IPlayField.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Handle.h"
#include "engine/object/Math.h"
#include "engine/object/Prefab.h"
#include "engine/routine/Routine.h"
#include "gameplay/PlayFieldEvents.h"
#include "gameplay/PlayStats.h"
#include "ui/UIPanel.h"

namespace engine {
class Image;
class Object;
class Text;
namespace anim {
class AnimationLibrary;
class Animator;
class SkeletonAnimation;
}  // namespace anim
}  // namespace engine

struct CharacterConfig;
struct SongConfig;
struct WeekConfig;
class ObjectPerfect;

class PlayScreen : public UIPanel, public IPlayField {
 public:
  // Singing animations by lane (0 left, 1 down, 2 up, 3 right); any other lane sings lane 0's.
  static constexpr std::array<std::string_view, 4> kSkeletonSing{"iii", "ooo", "aaa", "eee"};
  static constexpr std::array<std::string_view, 4> kFrameSing{"Left", "Down", "Up", "Right"};
  static constexpr float kFillSeconds = 0.5f;
  static constexpr float kCountSeconds = 0.5f;
  static constexpr float kHapticDelaySeconds = 0.1f;
  // The partner dances at bpm / kPartnerBeatBpm, never slower than as authored.
  static constexpr float kPartnerBeatBpm = 130.0f;
  static constexpr float kShakeStrength = 0.01f;
  static constexpr float kShakeSeconds = 0.05f;

  // Scene references (the template).
  engine::Handle<engine::anim::SkeletonAnimation> skePartner;
  engine::Handle<engine::anim::SkeletonAnimation> skeEnemy;
  engine::Handle<engine::Image> imgEnemy;
  engine::Handle<engine::anim::Animator> animEnemy;
  engine::Handle<engine::anim::SkeletonAnimation> skePlayer;
  engine::Handle<engine::Text> txtScore;
  engine::Handle<engine::Image> imgProgess;
  engine::Handle<engine::anim::SkeletonAnimation> skeEffectScore;
  const engine::Prefab* objStateTemplate = nullptr;
  engine::Handle<engine::Object> objProgess;
  engine::Handle<engine::Text> txtMaxScore;
  engine::Handle<engine::Text> txtHeart;
  engine::Handle<engine::Image> Background;
  // The combo counter (with its caption under it), the running accuracy and the EARLY / LATE marker.
  engine::Handle<engine::Text> txtCombo;
  engine::Handle<engine::Text> txtComboCaption;
  engine::Handle<engine::Text> txtAccuracy;
  engine::Handle<engine::Text> txtTiming;
  // How to play, shown once: on the first song a new player starts.
  engine::Handle<engine::Object> groupHowTo;
  engine::Handle<engine::Text> txtHowTo;
  // Where the opponents' skeletons and frame animations are loaded from; shared with the template.
  std::shared_ptr<engine::anim::AnimationLibrary> characterLibrary;

  // Run time.
  engine::Handle<ObjectPerfect> objStateClone;
  int32_t score = 0;
  int32_t scoreOld = 0;
  int32_t move = 0;
  int32_t heart = 6;
  int32_t maxMove = 1;
  bool isLose = false;
  bool isUseSkeleton = false;
  int32_t perfectCount = 0;
  float timeMin = 0;
  const SongConfig* currentSong = nullptr;
  const CharacterConfig* currentEnemy = nullptr;
  const WeekConfig* currentWeek = nullptr;
  // -1 until the endless change has set an opponent in this game.
  int32_t enemyNow = -1;
  engine::RoutineId corAnimIdle = 0;
  // Combo, counts, accuracy and timing errors of the game (a story week is one game); reset with the score.
  PlayStats stats;

  static constexpr float kComboPunch = 0.25f;
  static constexpr float kComboPunchSeconds = 0.18f;
  static constexpr float kComboBreakSeconds = 0.5f;
  static constexpr float kTimingShowSeconds = 0.45f;
  // Below this error (ms) a hit shows neither EARLY nor LATE.
  static constexpr float kTimingMarkerMinMs = 0.5f;
  // The combo counter shows from this many hits in a row.
  static constexpr int32_t kComboShownFrom = 2;
  // The how-to card stays through the countdown and this long into the song.
  static constexpr float kHowToPlayingSeconds = 1.0f;

  // The play screen last shown, or nullptr.
  [[nodiscard]] static PlayScreen* Instance();
  // Opens the play screen: `isReload` true for a fresh game, false for a continue after a loss.
  static PlayScreen* Show(bool isReload);

  using UIPanel::OnAppear;
  [[nodiscard]] UI_PANEL GetID() const override { return UI_PANEL::PlayScreen; }
  void OnAppear(bool isReload);
  // Sets the screen up for the current selection; `isReload` true is the full reset of a fresh game.
  void Init(bool isReload);
  void GetSongData();
  void InitEnemy();
  void ShowPartner(bool on);
  void GetTimeAnim();

  // IPlayField.
  void OnAddMove(int anim, float time) override;
  void OnAddScore(int sc) override;
  void OnMiss() override;
  void OnHitTiming(float errorMs) override;
  void OnEnemyHit(int anim, float time) override;
  void ChangeEnemy() override;
  void ChangeEnemyEndless(int indexSong) override;
  void OnWin() override;
  void SetMaxMove(int32_t value) override {
    maxMove = value;
    stats.ExpectHits(value);
  }

  // Punches the background's scale a little and puts it back to 1.
  void Shake();
  void ButtonPause();
  // A song plays or counts down, not lost: what the Back key and the window losing focus pause.
  [[nodiscard]] bool GameInProgress() const;
  // Pauses a game in progress.
  bool OnBackKey() override;

  // Name of the singing animation of lane `anim`.
  [[nodiscard]] static std::string_view SkeletonSingName(int anim);
  [[nodiscard]] static std::string_view FrameSingName(int anim);
  // The perfect share of a won game, 0 to 1.
  [[nodiscard]] float PerfectFraction() const;
  // How far through the song (or week) the game got: player moves over player notes, 0 to 1.
  [[nodiscard]] float Progress() const;
  // The how-to text for the device in use: the lane keys on a desktop, taps on a touch screen.
  [[nodiscard]] static std::string HowToText(bool touch, const std::vector<std::string>& laneKeyNames);
  // Whether the device plays by touch (a phone or tablet; a desktop plays by keys).
  [[nodiscard]] static bool PlaysByTouch();
  // "EARLY" or "LATE" for a timing error, ms.
  [[nodiscard]] static const char* TimingWord(float errorMs);

 protected:
  void OnDestroy() override;
  // Going to the background (or the window losing focus) mid-song opens the pause menu, so the song never
  // runs on unseen and waits for the player on return.
  void OnApplicationPause(bool paused) override;
  // The rating picture is drawn over every panel: it goes with the screen (to the lose or win screen, the menus).
  void OnDisappear() override;

 private:
  engine::Routine AnimIdle(float waitSeconds);
  // Shows `character` as the opponent: its skeleton in skeEnemy, or its picture and frame animation.
  void ShowEnemy(const CharacterConfig* character);
  static void Sing(engine::anim::SkeletonAnimation* figure, std::string_view name, float time);
  void ShowBackground(const SongConfig& song);
  void SetProgressNow(float value);
  void SettleAfterReset();
  void ShowCombo(bool broke, int32_t lost);
  void ShowTiming(float errorMs);
  void ShowStats(PlayStats::Rating rating);
  void ShowHowTo();
  engine::Routine HideHowTo();

  struct Rest {
    bool recorded = false;
    engine::Vec3 position{}, rotation{}, scale{1, 1, 1};
  };
  Rest enemyRest_;
  // The catalogue index of the endless song on the stage.
  int endlessSong_ = 0;
  int32_t countUpsSinceReset_ = 0;
  int32_t fillsSinceReset_ = 0;
  // The timing error OnHitTiming gave for the hit whose score comes next.
  bool hasHitError_ = false;
  float hitErrorMs_ = 0;

};
