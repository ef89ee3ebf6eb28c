#pragma once
// GameData: everything the game remembers between launches. Stored as JSON under the preference key "GameData"
// with the members in declaration order. Per-song lists are indexed by song value.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/GameConst.h"
#include "engine/platform/DateTime.h"
#include "core/PushNotificationType.h"

class GameData {
 public:
  // Defaults of a new record; the per-song entries and the two date-times are filled in at start-up.
  GameData() = default;

  int32_t Gold = 0;
  std::vector<bool> ListUnlockSong;
  std::vector<int32_t> ListScoreStoryEasy;
  std::vector<int32_t> ListScoreStoryNormal;
  std::vector<int32_t> ListScoreStoryHard;
  std::vector<int32_t> ListScoreFreeEasy;
  std::vector<int32_t> ListScoreFreeNormal;
  std::vector<int32_t> ListScoreFreeHard;
  int32_t EndlessScore = 0;
  std::vector<int32_t> ListPerfectStoryEasy;
  std::vector<int32_t> ListPerfectStoryNormal;
  std::vector<int32_t> ListPerfectStoryHard;
  std::vector<int32_t> ListPerfectFreeEasy;
  std::vector<int32_t> ListPerfectFreeNormal;
  std::vector<int32_t> ListPerfectFreeHard;
  engine::DateTime TimeLuckyWheel = engine::MinDateTime();
  int32_t LifeCount = 6;
  int32_t DailyRewardCount = 0;
  engine::DateTime TimeClaimDailyReward = engine::MinDateTime();
  float Music = 1.0f;
  float Sound = 1.0f;
  bool Haptic = true;
  bool ShowGun = true;
  int32_t PlayCount = 0;
  bool IsShowRate = false;
  bool RequestedPN = false;
  bool EnablePN = false;
  std::map<PushNotificationType, int32_t> AndroidPNIndexes;
  // The latest trusted clock reading this record has seen (start-up and every save raise it). A clock behind it
  // has been moved back: no daily reward or free spin is given until it has caught up. Last, so that records
  // without it read unchanged.
  engine::DateTime TimeLatestTrusted = engine::MinDateTime();

  // Rewards by the clock, read as `now`. A daily reward is due on a later calendar date than the last claim; a
  // free spin more than two hours after the last one; neither while `now` is behind TimeLatestTrusted.
  [[nodiscard]] bool ClockTrusted(engine::DateTime now) const { return now >= TimeLatestTrusted; }
  [[nodiscard]] bool CanClaimDailyReward(engine::DateTime now) const;
  [[nodiscard]] bool CanSpinFree(engine::DateTime now) const;
  // When the free spin comes back: two hours after the last one, and not before the clock is trusted again.
  [[nodiscard]] engine::DateTime NextFreeSpinTime() const;
  // Whether `later` falls on a later calendar date than `earlier` (years count: a year on, the same day is later).
  [[nodiscard]] static bool OnLaterDate(engine::DateTime earlier, engine::DateTime later);
  // Raises TimeLatestTrusted to `now` when `now` is later.
  void NoteTrustedTime(engine::DateTime now);
  // The record's dates more than a day ahead of `now` (the wheel's and the daily reward's, the latest trusted
  // time) cannot be trusted: they are set to `now`, so their waits start again from now instead of locking the
  // rewards until that date. Each change is described in `notes`; returns whether anything changed.
  bool ForgetFutureDates(engine::DateTime now, std::vector<std::string>* notes = nullptr);
  static constexpr double kFreeSpinHours = 2.0;
  // The player's audio offset in ms, -300 … 300: positive when the sound reaches the player late.
  int32_t Offset = 0;
  // Members added after the first release, at the end; a record without them loads with these defaults.
  // Best longest combo and best accuracy (hundredths of a percent, 0-10000) by mode and difficulty, at the
  // entry the best score uses; padded to the catalogue with zeros like the score lists (an older record has
  // none and gets them at start-up).
  std::vector<int32_t> ListComboStoryEasy;
  std::vector<int32_t> ListComboStoryNormal;
  std::vector<int32_t> ListComboStoryHard;
  std::vector<int32_t> ListComboFreeEasy;
  std::vector<int32_t> ListComboFreeNormal;
  std::vector<int32_t> ListComboFreeHard;
  std::vector<int32_t> ListAccuracyStoryEasy;
  std::vector<int32_t> ListAccuracyStoryNormal;
  std::vector<int32_t> ListAccuracyStoryHard;
  std::vector<int32_t> ListAccuracyFreeEasy;
  std::vector<int32_t> ListAccuracyFreeNormal;
  std::vector<int32_t> ListAccuracyFreeHard;
  // How fast notes move on screen against the chart's speed, 0.5 to 3 in steps of 0.1.
  float ScrollSpeed = 1.0f;
  // EARLY / LATE is shown on every GOOD hit; with this also on every PERFECT one.
  bool EarlyLatePerfect = false;
  // A short click on every hit.
  bool HitSound = false;
  // The lane keys, two a lane (Left 0-1, Down 2-3, Up 4-5, Right 6-7), as SDL names them ("D", "Left");
  // empty for the defaults. A list that does not hold eight distinct known keys falls back to the defaults.
  std::vector<std::string> LaneKeys;
  // The lane gamepad buttons, the same way, as SDL names them ("x", "dpleft").
  std::vector<std::string> LaneButtons;
  // The how-to-play card has been shown (once, on the first song of a new player).
  bool ShownHowTo = false;

  // The twelve score and grade lists in the order new songs are appended to them.
  [[nodiscard]] std::vector<std::vector<int32_t>*> ScoreAndGradeLists();
  // The best-score and best-grade list of a mode (free play, else story) and difficulty.
  [[nodiscard]] std::vector<int32_t>& ScoreList(MODE_PLAY mode, Difficult diff);
  [[nodiscard]] std::vector<int32_t>& PerfectList(MODE_PLAY mode, Difficult diff);
  // The six grade lists, in the order they are filled for a record that had none.
  [[nodiscard]] std::vector<std::vector<int32_t>*> GradeLists();
  // The twelve best-combo and best-accuracy lists.
  [[nodiscard]] std::vector<std::vector<int32_t>*> BestResultLists();
  [[nodiscard]] std::vector<int32_t>& ComboList(MODE_PLAY mode, Difficult diff);
  [[nodiscard]] std::vector<int32_t>& AccuracyList(MODE_PLAY mode, Difficult diff);

  [[nodiscard]] std::string ToJson() const;
  // Missing members keep the defaults above, unknown ones are ignored. A member of the wrong kind falls back to
  // its default (a bad list entry to the entry's default) and numbers are clamped into their ranges (gold,
  // scores and counts >= 0, grades 0-6, LifeCount >= 1, Music and Sound 0-1), so one damaged member never costs
  // the rest; each such repair is described in `repairs`, naming the member. nullopt only when the text is not
  // a JSON object; `error` then says why.
  [[nodiscard]] static std::optional<GameData> FromJson(const std::string& text, std::string& error,
                                                        std::vector<std::string>* repairs = nullptr);

  // Brings a loaded record up to date with a catalogue of `songCount` songs: the unlock list and the twelve
  // score and grade lists are padded, each on its own, to the catalogue (never trimmed); a record without any
  // grade list (written before they existed) gets zeros and both date-times set to `oneDayAgo()`; the best
  // combo and accuracy lists are padded the same way; a record
  // without an unlock list gets the tutorial unlocked, as a new record has. Returns whether anything changed.
  bool BringUpToDate(size_t songCount, const std::function<engine::DateTime()>& oneDayAgo);
};
