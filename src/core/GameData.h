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
#include "services/PushNotificationType.h"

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

  // The twelve score and grade lists in the order new songs are appended to them.
  [[nodiscard]] std::vector<std::vector<int32_t>*> ScoreAndGradeLists();
  // The best-score and best-grade list of a mode (free play, else story) and difficulty.
  [[nodiscard]] std::vector<int32_t>& ScoreList(MODE_PLAY mode, Difficult diff);
  [[nodiscard]] std::vector<int32_t>& PerfectList(MODE_PLAY mode, Difficult diff);
  // The six grade lists, in the order they are filled for a record that had none.
  [[nodiscard]] std::vector<std::vector<int32_t>*> GradeLists();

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
  // grade list (written before they existed) gets zeros and both date-times set to `oneDayAgo()`; a record
  // without an unlock list gets the tutorial unlocked, as a new record has. Returns whether anything changed.
  bool BringUpToDate(size_t songCount, const std::function<engine::DateTime()>& oneDayAgo);
};
