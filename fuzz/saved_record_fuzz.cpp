// Saved-record text through the store file's reader, the record's reader, the forgetting of dates beyond the
// clock and the catch-up with the catalogue: no input may crash them; every record that loads must come out
// sound, and once stored it must read back unchanged and with nothing to repair.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/GameData.h"
#include "engine/platform/PreferenceStore.h"

namespace {

constexpr size_t kSongs = 54;

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "loaded record: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // As a whole store file: what parses is written back and reads the same.
  std::map<std::string, std::string, std::less<>> values, reread;
  std::string reason;
  if (engine::FilePreferenceStore::Parse(text, values, reason)) {
    Require(engine::FilePreferenceStore::Parse(engine::FilePreferenceStore::Serialise(values), reread, reason) &&
                reread == values,
            "a store file does not read back as it was written");
  } else {
    Require(!reason.empty(), "an unreadable store file gave no reason");
  }
  std::string error;
  std::vector<std::string> repairs;
  auto loaded = GameData::FromJson(text, error, &repairs);
  if (!loaded) {
    Require(!error.empty(), "an unreadable text gave no reason");
    return 0;
  }
  for (const std::string& r : repairs) Require(r.find("member \"") == 0, "a repair does not name its member");

  GameData& d = *loaded;
  const engine::DateTime dayAgo = *engine::ParseIso8601("2026-12-21T12:00:00");
  const engine::DateTime now = *engine::ParseIso8601("2026-12-22T12:00:00");
  d.ForgetFutureDates(now);
  const engine::DateTime dayAhead = *engine::ParseIso8601("2026-12-23T12:00:00");
  Require(d.TimeLuckyWheel <= dayAhead && d.TimeClaimDailyReward <= dayAhead && d.TimeLatestTrusted <= dayAhead,
          "a date more than a day ahead of the clock is kept");
  Require(!d.ForgetFutureDates(now), "forgetting future dates changes them again");
  d.BringUpToDate(kSongs, [&] { return dayAgo; });
  Require(d.ListUnlockSong.size() >= kSongs, "the unlock list is shorter than the catalogue");
  for (auto* list : d.ScoreAndGradeLists()) {
    Require(list->size() >= kSongs, "a score or grade list is shorter than the catalogue");
    for (int32_t v : *list) Require(v >= 0, "a score or grade is negative");
  }
  for (auto* list : d.GradeLists()) {
    for (int32_t v : *list) Require(v <= 6, "a grade is above 6");
  }
  Require(d.Gold >= 0 && d.EndlessScore >= 0 && d.DailyRewardCount >= 0 && d.PlayCount >= 0, "a count is negative");
  Require(d.LifeCount >= 1, "LifeCount is below 1");
  Require(d.Music >= 0.f && d.Music <= 1.f && d.Sound >= 0.f && d.Sound <= 1.f, "a level is outside 0-1");

  const std::string stored = d.ToJson();
  std::vector<std::string> again;
  auto back = GameData::FromJson(stored, error, &again);
  Require(back.has_value(), "the stored record cannot be read back");
  Require(again.empty(), "the stored record needs repairs");
  Require(back->ToJson() == stored, "the stored record reads back different");
  Require(!back->BringUpToDate(kSongs, [&] { return dayAgo; }), "an up-to-date record changes again");
  return 0;
}
