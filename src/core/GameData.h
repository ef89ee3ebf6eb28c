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
  // The player's audio offset in ms, -300 … 300: positive when the sound reaches the player late.
  int32_t Offset = 0;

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
