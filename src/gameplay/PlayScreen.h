#pragma once
// PlayScreen: the screen of a game in progress. It keeps score, hearts, progress and the perfect count, makes
// the three characters (player, partner, opponent) sing what is hit and played, shows the rating picture and
// the score burst, gives haptics, decides the loss when the hearts run out and opens the win screen at the
// end of a won chart. The notes and the gameplay controller reach it through IPlayField.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/object/Handle.h"
#include "engine/object/Math.h"
#include "engine/object/Prefab.h"
#include "engine/routine/Routine.h"
#include "gameplay/PlayFieldEvents.h"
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
  static constexpr int kScorePerfect = 500;
  static constexpr int kScoreGood = 250;
  static constexpr int kScoreMiss = -3000;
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
  void OnEnemyHit(int anim, float time) override;
  void ChangeEnemy() override;
  void ChangeEnemyEndless(int indexSong) override;
  void OnWin() override;
  void SetMaxMove(int32_t value) override { maxMove = value; }

  // Punches the background's scale a little and puts it back to 1.
  void Shake();
  void ButtonPause();

  // Name of the singing animation of lane `anim`.
  [[nodiscard]] static std::string_view SkeletonSingName(int anim);
  [[nodiscard]] static std::string_view FrameSingName(int anim);
  // The perfect share of a won game, 0 to 1.
  [[nodiscard]] float PerfectFraction() const;

 protected:
  void OnDestroy() override;
  // The rating picture is drawn over every panel: it goes with the screen (to the lose or win screen, the menus).
  void OnDisappear() override;
  void RegisterEvent() override;
  void UnregisterEvent() override;

 private:
  engine::Routine AnimIdle(float waitSeconds);
  // Shows `character` as the opponent: its skeleton in skeEnemy, or its picture and frame animation.
  void ShowEnemy(const CharacterConfig* character);
  static void Sing(engine::anim::SkeletonAnimation* figure, std::string_view name, float time);
  void ShowBackground(const SongConfig& song);
  void SetProgressNow(float value);
  void SettleAfterReset();
  void OnPauseKey();

  struct Rest {
    bool recorded = false;
    engine::Vec3 position{}, rotation{}, scale{1, 1, 1};
  };
  Rest enemyRest_;
  // The catalogue index of the endless song on the stage.
  int endlessSong_ = 0;
  int32_t countUpsSinceReset_ = 0;
  int32_t fillsSinceReset_ = 0;

  static inline engine::Handle<PlayScreen> instance_;
};
