#pragma once
// WinScreen: the screen after a song (free play) or a whole week (story mode) played to the end. Shows the
// score, the perfect percentage with its grade picture and the gold won; stores the best score and grade;
// offers the main screen, a bonus of five times the gold, and in story mode Next, the following week.
//
// Story results are kept at the week's number in the story lists (the story screen reads them there), free-play
// results at the song's value.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/GameConst.h"
#include "engine/object/Handle.h"
#include "engine/routine/Routine.h"
#include "ui/UIPanel.h"

namespace engine {
class Button;
class Image;
class Object;
class Text;
}  // namespace engine

class GameData;
class PlayStats;
struct SongConfig;
struct WeekConfig;

class WinScreen : public UIPanel {
 public:
  static constexpr int32_t kScorePerGold = 600;
  static constexpr int32_t kBonusFactor = 5;
  static constexpr float kCloseDelaySeconds = 3.0f;
  static constexpr float kLeaveDelaySeconds = 2.0f;
  static constexpr float kCountSeconds = 1.0f;
  static constexpr float kWarningSeconds = 2.0f;
  static constexpr const char* kNoInternet = "No Internet";
  // The rating popup is offered once, on this win.
  static constexpr int32_t kRateOnWin = 3;

  engine::Handle<engine::Text> txtGoldTotal;
  engine::Handle<engine::Text> txtScore;
  engine::Handle<engine::Text> txtGold;
  engine::Handle<engine::Button> btnBonus;
  // Shown 3 seconds after the screen opens.
  engine::Handle<engine::Button> btnClose;
  engine::Handle<engine::Object> imgNextLocked;
  engine::Handle<engine::Image> imgPerfect;
  // Grade pictures by grade 1 to 6; entry 0 is unused.
  std::array<std::string, 7> sprPerfect{"", "grade_1", "grade_2", "grade_3", "grade_4", "grade_5", "grade_6"};
  engine::Handle<engine::Text> txtPerfect;
  // The Next button, offered in story mode only (in free play there is no week to go on to).
  engine::Handle<engine::Object> btnNext;
  // The results of the game: counts by rating, longest combo and accuracy, the timing error's mean and spread
  // with its histogram (early bins on the left), and Retry (the same song or week, mode and difficulty).
  engine::Handle<engine::Text> txtCounts;
  engine::Handle<engine::Text> txtComboAccuracy;
  engine::Handle<engine::Text> txtTiming;
  std::array<engine::Handle<engine::Image>, 10> imgHistogram{};
  engine::Handle<engine::Button> btnRetry;
  static constexpr float kHistogramHeight = 110;
  // Where Retry stands: beside Next in story mode, alone in its place otherwise.
  static constexpr float kRetryBesideNextX = -200;

  int32_t gold = 0;
  engine::RoutineId cor = 0;
  bool isAddGold = false;
  // This win's gold is in the saved record, plain or with the bonus: a win pays once, however its buttons are
  // tapped.
  bool isGoldBanked = false;
  const WeekConfig* weekConfig = nullptr;
  const SongConfig* songConfig = nullptr;
  int32_t nextWeekCache = 0;
  bool isUnlockNextSong = false;

  // `perfect`: perfect hits over the notes the player had to hit, 0 to 1.
  static WinScreen* Show(int score, float perfect);

  using UIPanel::OnAppear;
  [[nodiscard]] UI_PANEL GetID() const override { return UI_PANEL::WinScreen; }
  void OnAppear(int score, float perfect);
  // 1 below 0.5, 2 below 0.6, ... 5 below 0.9, else 6 (single precision).
  [[nodiscard]] static int GetTypePerfect(float x);
  // The entry of those lists that holds the result being played: the week in story mode, else the song.
  [[nodiscard]] static int ResultIndex();
  // Gold of a win before the bonus: the rewards of the song (or of every song of the week) at `diff`, plus
  // one per 600 points.
  [[nodiscard]] static int32_t WinGold(MODE_PLAY mode, const SongConfig* song, const WeekConfig* week, Difficult diff,
                                       int score);

  void ButtonMainMenu();
  void ButtonBonus();
  void ButtonNext();
  void ButtonRetry();
  // Fills the breakdown from `stats` (none: an empty breakdown).
  void ShowResults(const PlayStats* stats);
  // Keeps the best longest combo and accuracy of the result being played.
  static void StoreBestResults(GameData& data, const PlayStats& stats);
  // "mean 4 ms late, spread 12 ms".
  [[nodiscard]] static std::string TimingSummary(float meanMs, float spreadMs);

  void OnBonus();
  void OnNext();
  void GetInfoNext();
  engine::Routine EnableButtonClose();

 private:
  // Count-ups of the won gold into the total, then into the saved record; nothing when this win's gold is
  // already banked.
  void BankGold();
  void LockButtons();

  // Main Menu or Next has been chosen: the screen is on its way out and further taps of either do nothing.
  bool wayOutChosen_ = false;
};
