/*
 * Checks how a saved record is loaded, padded and repaired against a catalogue of 54 songs. A
 * typical test writes a record as JSON text under the "GameData" key, calls LoadGameData, then
 * compares both the manager's data in memory and the text read back from the store. The save count
 * is part of what is checked: a load that changes nothing must not write, and one that fills in
 * lists writes once.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/CoreTestFixture.h"
#include "core/Database.h"
#include "core/GameManager.h"

namespace {

constexpr int kCatalogue = 54;

class SavedRecordTest : public CoreTest {
 protected:
  GameManager* gm = GameManager::Instance();

  // Recognisable entries: score = 100 * song + list number; grades (lists 6 to 11) stay in their 0-6 range,
  // since a grade beyond it is now clamped on load.
  static int32_t Entry(size_t list, size_t song) {
    // Song 10 in list 5 gives 1005 and song 39 in list 0 gives 3900, so a swapped list or a
    // shifted song shows up as a wrong number. Grades repeat instead: song 40 in list 6 gives 46 %
    // 7 = 4.
    return list < 6 ? int32_t(100 * song + list) : int32_t((song + list) % 7);
  }
  // A record of `songs` songs with recognisable entries; `withBestResults` false is a record from before the
  // best combo and accuracy lists existed.
  static GameData OldRecord(size_t songs, bool withGrades, bool withBestResults = true) {
    GameData d;
    d.Gold = 321;
    d.ListUnlockSong.assign(songs, true);
    // The accessors return pointers into the record, so filling a list here fills the member
    // itself. Entry relies on their order, with the six score lists before the six grade lists.
    auto lists = d.ScoreAndGradeLists();
    for (size_t l = 0; l < lists.size(); ++l) {
      for (size_t s = 0; s < songs; ++s) lists[l]->push_back(Entry(l, s));
    }
    if (withBestResults) {
      for (auto* list : d.BestResultLists()) list->assign(songs, 7);
    }
    // Grades are filled above and emptied here, which leaves scores, unlocks and dates the same as
    // in a record that has grades.
    if (!withGrades) {
      for (auto* list : d.GradeLists()) list->clear();
    }
    // Two different fixed dates, so a test can tell whether the load kept them or moved them to a
    // day before the clock.
    d.TimeLuckyWheel = *engine::ParseIso8601("2026-11-01T10:00:00");
    d.TimeClaimDailyReward = *engine::ParseIso8601("2026-11-02T10:00:00");
    return d;
  }
  void Store(const GameData& d) { store.SetString("GameData", d.ToJson()); }
  GameData Stored() {
    std::string error;
    auto d = GameData::FromJson(store.GetString("GameData"), error);
    // A record that cannot be read fails the test with the parser's message, but the empty record
    // returned next lets the remaining checks run.
    EXPECT_TRUE(d) << error;
    return d.value_or(GameData{});
  }
  // Covers the unlock list and the twelve score and grade lists. The combo and accuracy lists are
  // not looked at here.
  static void ExpectEveryListSized(GameData& d, size_t n) {
    EXPECT_EQ(d.ListUnlockSong.size(), n);
    for (auto* list : d.ScoreAndGradeLists()) EXPECT_EQ(list->size(), n);
  }
};

}  // namespace

TEST_F(SavedRecordTest, FirstLaunchMakesAndSavesAFullRecord) {
  gm->LoadGameData(kCatalogue);
  EXPECT_EQ(store.saveCount(), 1);
  GameData d = Stored();
  ExpectEveryListSized(d, kCatalogue);
  EXPECT_TRUE(d.ListUnlockSong[0]);
  // In a fresh record the first song alone is open; songs 1 to 53 start locked.
  for (size_t i = 1; i < d.ListUnlockSong.size(); ++i) EXPECT_FALSE(d.ListUnlockSong[i]) << i;
  for (auto* list : d.ScoreAndGradeLists()) {
    for (int32_t v : *list) EXPECT_EQ(v, 0);
  }
  EXPECT_EQ(d.LifeCount, 6);
  EXPECT_EQ(d.Music, 1.0f);
  EXPECT_EQ(d.Sound, 1.0f);
  EXPECT_EQ(d.TimeLuckyWheel, OneDayBefore(clock.Now()));
  EXPECT_EQ(d.TimeClaimDailyReward, OneDayBefore(clock.Now()));
  // The manager must hold exactly what it wrote, or the next save would change the record without
  // any play.
  EXPECT_EQ(gm->Data->ToJson(), store.GetString("GameData"));
}

TEST_F(SavedRecordTest, GrownCatalogueAppendsEntriesKeepsScoresAndSavesOnce) {
  Store(OldRecord(40, true));
  gm->LoadGameData(kCatalogue);
  EXPECT_EQ(store.saveCount(), 1);
  GameData d = Stored();
  ExpectEveryListSized(d, kCatalogue);
  auto lists = d.ScoreAndGradeLists();
  for (size_t l = 0; l < lists.size(); ++l) {
    for (size_t s = 0; s < 40; ++s) ASSERT_EQ((*lists[l])[s], Entry(l, s)) << "list " << l << " song " << s;
    // Songs 40 to 53 are the fourteen appended ones. They have to go at the end, because a song's
    // index is its only link to its score.
    for (size_t s = 40; s < kCatalogue; ++s) ASSERT_EQ((*lists[l])[s], 0) << "list " << l << " song " << s;
  }
  // The old record had all 40 songs open, so the expected flag turns false exactly at the first
  // appended song.
  for (size_t s = 0; s < kCatalogue; ++s) EXPECT_EQ(d.ListUnlockSong[s], s < 40) << s;
  EXPECT_EQ(d.Gold, 321);
  // The dates move only for a record without grade lists.
  EXPECT_EQ(engine::ToIso8601(d.TimeLuckyWheel), "2026-11-01T10:00:00");
}

TEST_F(SavedRecordTest, RecordWithoutGradeListsGetsSixZeroListsAndDatesADayBack) {
  Store(OldRecord(kCatalogue, false));
  gm->LoadGameData(kCatalogue);
  EXPECT_EQ(store.saveCount(), 1);
  GameData d = Stored();
  ExpectEveryListSized(d, kCatalogue);
  for (auto* list : d.GradeLists()) {
    for (int32_t v : *list) ASSERT_EQ(v, 0);
  }
  // Song 10 in list 5: 100 * 10 + 5.
  EXPECT_EQ(d.ListScoreFreeHard[10], 1005);  // scores untouched
  EXPECT_EQ(d.TimeLuckyWheel, OneDayBefore(clock.Now()));
  EXPECT_EQ(d.TimeClaimDailyReward, OneDayBefore(clock.Now()));
}

TEST_F(SavedRecordTest, RecordWithoutGradeListsFromASmallerCatalogueIsBroughtToFullLength) {
  // Both repairs are needed at once here: the grade lists are empty and the score lists are 14
  // entries short.
  Store(OldRecord(40, false));
  gm->LoadGameData(kCatalogue);
  GameData d = Stored();
  ExpectEveryListSized(d, kCatalogue);
  for (auto* list : d.GradeLists()) {
    for (int32_t v : *list) ASSERT_EQ(v, 0);
  }
  // Song 39 is the last one the old record knew and keeps 100 * 39 + 0; song 40 is the first one
  // padded with zero.
  EXPECT_EQ(d.ListScoreStoryEasy[39], 3900);
  EXPECT_EQ(d.ListScoreStoryEasy[40], 0);
  EXPECT_EQ(d.TimeLuckyWheel, OneDayBefore(clock.Now()));
}

TEST_F(SavedRecordTest, LongerRecordIsKeptAsItIs) {
  // Six songs more than the catalogue has. Cutting the lists to 54 would lose those scores for
  // good, so the load leaves them and writes nothing.
  GameData old = OldRecord(60, true);
  Store(old);
  gm->LoadGameData(kCatalogue);
  EXPECT_EQ(store.saveCount(), 0);
  GameData d = Stored();
  ExpectEveryListSized(d, 60);
  EXPECT_EQ(d.ToJson(), old.ToJson());
}

TEST_F(SavedRecordTest, UpToDateRecordLoadsWithoutSaving) {
  GameData old = OldRecord(kCatalogue, true);
  // Set away from its default of true, so a load that fell back to defaults would be noticed.
  old.Haptic = false;
  Store(old);
  gm->LoadGameData(kCatalogue);
  EXPECT_EQ(store.saveCount(), 0);
  EXPECT_FALSE(gm->Data->Haptic);
  EXPECT_EQ(gm->Data->ToJson(), old.ToJson());
}

TEST_F(SavedRecordTest, RecordFromBeforeTheResultsAndPlayerSettingsLoadsUnchangedWithTheNewMembersAtDefaults) {
  // The text such a record has: none of the members added at the end.
  auto j = nlohmann::ordered_json::parse(OldRecord(kCatalogue, true, false).ToJson());
  for (const char* added : {"ListComboStoryEasy", "ListComboStoryNormal", "ListComboStoryHard", "ListComboFreeEasy",
                            "ListComboFreeNormal", "ListComboFreeHard", "ListAccuracyStoryEasy",
                            "ListAccuracyStoryNormal", "ListAccuracyStoryHard", "ListAccuracyFreeEasy",
                            "ListAccuracyFreeNormal", "ListAccuracyFreeHard", "ScrollSpeed", "EarlyLatePerfect",
                            "HitSound", "LaneKeys", "LaneButtons", "ShownHowTo", "TimeLatestTrusted"}) {
    // Erasing a key that is not there does nothing, so without this check a renamed member would
    // stay in the text unnoticed and the test would no longer cover it.
    ASSERT_TRUE(j.contains(added)) << added;
    j.erase(added);
  }
  j["Haptic"] = false;
  const std::string oldText = j.dump();
  store.SetString("GameData", oldText);
  gm->LoadGameData(kCatalogue);
  EXPECT_EQ(store.saveCount(), 1) << "saved once, with the new lists sized to the catalogue";
  const GameData& d = *gm->Data;
  // Every member the old record had reads back as it was.
  const auto now = nlohmann::ordered_json::parse(d.ToJson());
  // Walks the old record's keys only, so members added by the load do not count as differences.
  for (const auto& [key, value] : j.items()) EXPECT_EQ(now[key], value) << key;
  // The new ones hold their defaults.
  for (auto* list : gm->Data->BestResultLists()) EXPECT_EQ(*list, std::vector<int32_t>(kCatalogue, 0));
  EXPECT_EQ(d.ScrollSpeed, 1.0f);
  EXPECT_FALSE(d.EarlyLatePerfect);
  EXPECT_FALSE(d.HitSound);
  EXPECT_TRUE(d.LaneKeys.empty());
  EXPECT_TRUE(d.LaneButtons.empty());
  EXPECT_FALSE(d.ShownHowTo);
}

TEST_F(SavedRecordTest, RecordMissingAScoreListIsPaddedSoEverySongCanBeLookedUp) {
  auto j = nlohmann::ordered_json::parse(OldRecord(kCatalogue, true).ToJson());
  j.erase("ListScoreFreeNormal");
  j.erase("Haptic");
  store.SetString("GameData", j.dump());
  gm->LoadGameData(kCatalogue);
  EXPECT_TRUE(gm->Data->Haptic);
  // A list that is absent altogether is treated like one of length zero and gets 54 zeros, while
  // the absent switch above takes its default of true.
  EXPECT_EQ(gm->Data->ListScoreFreeNormal, std::vector<int32_t>(kCatalogue, 0));
  EXPECT_EQ(Stored().ListScoreFreeNormal.size(), size_t(kCatalogue));
}

TEST_F(SavedRecordTest, UnreadableRecordIsKeptAsideAndAFreshOneMade) {
  // Only text that is no JSON object at all is unreadable now; damaged members are repaired one by one.
  const std::string damaged = R"({"Gold": 500, "ListUnlockSong": [true, "yes")";
  // The text stops before its closing bracket and brace, so it fails as a whole. Even the readable
  // Gold of 500 does not reach the fresh record and survives only in the copy set aside.
  store.SetString("GameData", damaged);
  gm->LoadGameData(kCatalogue);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("not valid JSON"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("GameData.unreadable"), std::string::npos) << errors[0];
  EXPECT_EQ(store.GetString("GameData.unreadable"), damaged);
  GameData d = Stored();
  ExpectEveryListSized(d, kCatalogue);
  EXPECT_EQ(d.Gold, 0);
  EXPECT_GE(store.saveCount(), 1);

  // A second damaged record does not replace the first one kept.
  store.SetString("GameData", "not json");
  gm->LoadGameData(kCatalogue);
  EXPECT_EQ(store.GetString("GameData.unreadable"), damaged);
  // The second copy gets a numbered key, so the earlier text, which may be the more valuable one,
  // is still there.
  EXPECT_EQ(store.GetString("GameData.unreadable-2"), "not json");
}

TEST_F(SavedRecordTest, RecordWithADamagedMemberKeepsTheRestAndTheTextAsItWas) {
  const std::string damaged = R"({"Gold": 500, "ListUnlockSong": [true, "yes"]})";
  // This text is properly closed, unlike the unreadable one, so only the bad entry is replaced:
  // entry 0 stays true, "yes" at entry 1 becomes false, and the two-entry list is then padded to
  // 54.
  store.SetString("GameData", damaged);
  gm->LoadGameData(kCatalogue);
  GameData d = Stored();
  ExpectEveryListSized(d, kCatalogue);
  EXPECT_EQ(d.Gold, 500);
  EXPECT_TRUE(d.ListUnlockSong[0]);
  EXPECT_FALSE(d.ListUnlockSong[1]);
  EXPECT_EQ(store.GetString("GameData.damaged"), damaged);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("\"ListUnlockSong\" entry 1"), std::string::npos) << errors[0];
  // Repairing and padding both change the record, yet they end in a single save.
  EXPECT_EQ(store.saveCount(), 1);
}

TEST_F(SavedRecordTest, DatabaseLoadsNothingWhenTheKeyIsMissing) {
  // Nothing stored is the normal first launch, so it yields null without an error, unlike text
  // that is present but damaged.
  EXPECT_EQ(Database::LoadData(), nullptr);
  EXPECT_TRUE(errors.empty());
}
