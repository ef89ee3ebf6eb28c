// A saved record with members of the wrong kind, values out of range or lists of the wrong length loads
// without a crash into a sound record: the damaged members are repaired one by one, the rest are kept.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/CoreTestFixture.h"
#include "core/Database.h"
#include "core/GameManager.h"

namespace {

// Damages a saved record on purpose, loads it through GameManager and checks the GameData that
// comes out. A test takes the JSON of GoodRecord(), or builds a record by hand, overwrites members
// and hands it to Load(), which stores the text, runs LoadGameData and compares the stored result
// with the one in memory. ExpectSound() then checks the general limits, and the test adds the
// exact values it wants. The store and the collected errors carry over from one load to the next
// within a test, so checks on log lines or save counts must reset or read them before loading.
constexpr size_t kCatalogue = 54;
constexpr int32_t kGold = 4321;

// Every screen may index the lists by song value and read the numbers as they are.
void ExpectSound(GameData& d, size_t songs) {
  // At least, not exactly: a list longer than the catalogue is kept at its length, such as the 70
  // grades loaded further down.
  EXPECT_GE(d.ListUnlockSong.size(), songs);
  // A failed EXPECT does not leave the function, so an empty list must be kept away from the
  // index.
  if (!d.ListUnlockSong.empty()) {
    EXPECT_TRUE(d.ListUnlockSong[0]) << "the tutorial is always open";
  }
  for (auto* list : d.ScoreAndGradeLists()) {
    EXPECT_GE(list->size(), songs);
    // ASSERT leaves ExpectSound() at the first bad entry, so one broken list reports once instead
    // of once per song; the calling test still goes on.
    for (int32_t v : *list) ASSERT_GE(v, 0);
  }
  for (auto* list : d.GradeLists()) {
    // Grades end at 6, so a saved 99 or 700 has to come back as 6.
    for (int32_t v : *list) ASSERT_LE(v, 6);
  }
  EXPECT_GE(d.Gold, 0);
  EXPECT_GE(d.EndlessScore, 0);
  // The floor is 1 here, unlike the other counters: a saved 0 or -4 becomes 1.
  EXPECT_GE(d.LifeCount, 1);
  EXPECT_GE(d.DailyRewardCount, 0);
  EXPECT_GE(d.PlayCount, 0);
  // Written as two comparisons that must both hold, so a NaN fails as well.
  EXPECT_TRUE(d.Music >= 0 && d.Music <= 1) << d.Music;
  EXPECT_TRUE(d.Sound >= 0 && d.Sound <= 1) << d.Sound;
}

class DamagedRecord : public CoreTest {
 protected:
  GameManager* gm = GameManager::Instance();

  // A sound, up-to-date record with recognisable values.
  static nlohmann::ordered_json GoodRecord() {
    // The values differ from what a repair produces (gold 4321 against 0, lives 8 against 6 or 1,
    // music 0.5 against 0 or 1), so a good member that was reset by mistake shows.
    GameData d;
    d.Gold = kGold;
    d.ListUnlockSong.assign(kCatalogue, false);
    d.ListUnlockSong[0] = d.ListUnlockSong[3] = true;
    // Must come before the single entries for song 3 below, which it would otherwise overwrite
    // with 0.
    for (auto* list : d.ScoreAndGradeLists()) list->assign(kCatalogue, 0);
    d.ListScoreFreeHard[3] = 98765;
    d.ListPerfectFreeHard[3] = 5;
    d.EndlessScore = 2222;
    d.LifeCount = 8;
    d.DailyRewardCount = 9;
    d.Music = 0.5f;
    d.TimeLuckyWheel = *engine::ParseIso8601("2026-12-01T10:00:00");
    d.TimeClaimDailyReward = *engine::ParseIso8601("2026-12-02T10:00:00");
    return nlohmann::ordered_json::parse(d.ToJson());
  }
  GameData Load(const nlohmann::ordered_json& record) {
    // Replaces whatever an earlier load left under this key, but not the copies of damaged text
    // kept under other keys.
    store.SetString("GameData", record.dump());
    gm->LoadGameData(int(kCatalogue));
    std::string error;
    auto saved = GameData::FromJson(store.GetString("GameData"), error);
    EXPECT_TRUE(saved) << error;
    EXPECT_EQ(saved ? saved->ToJson() : "", gm->Data->ToJson()) << "the repaired record is what is stored";
    // Returned by value, so a test can still compare it after a later load has changed gm->Data.
    return *gm->Data;
  }
  bool Logged(const std::string& text) const {
    for (const auto& line : errors) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
};

}  // namespace

// One member damaged at a time, inside an otherwise good record.
TEST_F(DamagedRecord, EachDamagedMemberIsRepairedAloneAndNamedInTheLog) {
  struct Case {
    const char* member;
    nlohmann::ordered_json value;
    std::function<bool(const GameData&)> repaired;
  };
  const int32_t kMax = std::numeric_limits<int32_t>::max();
  // Two kinds of repair are expected. A number out of range goes to the nearest limit: 3000000000
  // becomes 2147483647 and 0 lives become 1. A value of the wrong kind gives the default: "six"
  // lives become 6, and 12.5 gold becomes 0 rather than 12.
  const Case cases[] = {
      {"Gold", -50, [](const GameData& d) { return d.Gold == 0; }},
      {"Gold", "lots", [](const GameData& d) { return d.Gold == 0; }},
      {"Gold", 3000000000LL, [kMax](const GameData& d) { return d.Gold == kMax; }},
      {"Gold", 12.5, [](const GameData& d) { return d.Gold == 0; }},
      {"Gold", nullptr, [](const GameData& d) { return d.Gold == 0; }},
      {"EndlessScore", -1, [](const GameData& d) { return d.EndlessScore == 0; }},
      {"LifeCount", 0, [](const GameData& d) { return d.LifeCount == 1; }},
      {"LifeCount", "six", [](const GameData& d) { return d.LifeCount == 6; }},
      {"DailyRewardCount", -3, [](const GameData& d) { return d.DailyRewardCount == 0; }},
      {"PlayCount", -7, [](const GameData& d) { return d.PlayCount == 0; }},
      {"Music", 3.5, [](const GameData& d) { return d.Music == 1.0f; }},
      {"Sound", -0.25, [](const GameData& d) { return d.Sound == 0.0f; }},
      {"Sound", "loud", [](const GameData& d) { return d.Sound == 1.0f; }},
      {"Haptic", "no", [](const GameData& d) { return d.Haptic; }},
      {"TimeLuckyWheel", 17, [](const GameData& d) { return d.TimeLuckyWheel == engine::MinDateTime(); }},
      {"ListPerfectFreeHard", nlohmann::ordered_json::array({99, -2, 4, "A"}),
       [](const GameData& d) {
         // Entries are repaired in place: 99 drops to 6, -2 rises to 0, 4 stays, "A" becomes 0,
         // and the 50 missing entries are padded.
         return d.ListPerfectFreeHard[0] == 6 && d.ListPerfectFreeHard[1] == 0 && d.ListPerfectFreeHard[2] == 4 &&
                d.ListPerfectFreeHard[3] == 0 && d.ListPerfectFreeHard.size() == kCatalogue;
       }},
      {"ListScoreFreeHard", "a string",
       [](const GameData& d) { return d.ListScoreFreeHard == std::vector<int32_t>(kCatalogue, 0); }},
      {"ListScoreStoryEasy", nlohmann::ordered_json::array({-5, nlohmann::ordered_json::array({1}), 300}),
       [](const GameData& d) {
         // The nested array turns into 0 and keeps its place; if it were dropped, 300 would slide
         // to song 1.
         return d.ListScoreStoryEasy[0] == 0 && d.ListScoreStoryEasy[1] == 0 && d.ListScoreStoryEasy[2] == 300;
       }},
      {"ListUnlockSong", nlohmann::ordered_json::array({"yes", true, 0, true}),
       [](const GameData& d) {
         // "yes" is no boolean, yet song 0 ends up open because the tutorial always is; the number
         // 0 counts as closed, and song 4 is padding.
         return d.ListUnlockSong[0] && d.ListUnlockSong[1] && !d.ListUnlockSong[2] && d.ListUnlockSong[3] &&
                !d.ListUnlockSong[4];
       }},
      {"AndroidPNIndexes", nlohmann::ordered_json::array({1, 2}),
       [](const GameData& d) { return d.AndroidPNIndexes.empty(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.member) + " = " + c.value.dump());
    auto record = GoodRecord();
    record[c.member] = c.value;
    errors.clear();
    // With the previous row's copy still there, this row's text would go to "GameData.damaged-2"
    // and the check below would read the old one.
    store.DeleteKey("GameData.damaged");
    // Taken before the load, so the +1 below means the repair is written back in a single save.
    const int savesBefore = store.saveCount();
    GameData d = Load(record);
    EXPECT_TRUE(c.repaired(d));
    ExpectSound(d, kCatalogue);
    // The quotes are part of the search, so a longer member name that contains this one does not
    // match.
    EXPECT_TRUE(Logged("\"" + std::string(c.member) + "\"")) << (errors.empty() ? "no error logged" : errors[0]);
    EXPECT_EQ(store.GetString("GameData.damaged"), record.dump()) << "the text as it was is kept";
    EXPECT_EQ(store.saveCount(), savesBefore + 1);
    // The good members beside it are kept.
    if (std::string(c.member) != "Gold") {
      EXPECT_EQ(d.Gold, kGold);
    }
    if (std::string(c.member) != "ListScoreFreeHard") {
      EXPECT_EQ(d.ListScoreFreeHard[3], 98765);
    }
    if (std::string(c.member) != "LifeCount") {
      EXPECT_EQ(d.LifeCount, 8);
    }
    if (std::string(c.member) != "Music") {
      EXPECT_EQ(d.Music, 0.5f);
    }
    if (std::string(c.member) != "TimeLuckyWheel") {
      EXPECT_EQ(engine::ToIso8601(d.TimeLuckyWheel), "2026-12-01T10:00:00");
    }
  }
}

TEST_F(DamagedRecord, RecordDamagedEverywhereStillStartsSoundAndTheNextLaunchIsQuiet) {
  // The JSON library reads {{"a", 1}} as an object, and {1, 2} and {700} as arrays. Members not
  // listed are absent from the record altogether.
  nlohmann::ordered_json record = {
      {"Gold", -1},          {"ListUnlockSong", 5},      {"ListScoreStoryEasy", {1, 2}},
      {"EndlessScore", "x"}, {"ListPerfectFreeEasy", {{"a", 1}}}, {"ListPerfectFreeNormal", {700}},
      {"LifeCount", -4},     {"Music", {}},              {"Sound", 2},
      {"Haptic", nullptr},   {"TimeClaimDailyReward", "yesterday"}, {"AndroidPNIndexes", "none"}};
  GameData d = Load(record);
  ExpectSound(d, kCatalogue);
  EXPECT_EQ(d.ListUnlockSong.size(), kCatalogue);
  EXPECT_EQ(d.ListScoreStoryEasy[1], 2);
  EXPECT_EQ(d.ListPerfectFreeNormal[0], 6);

  // The store now holds the repaired record, so the second load starts from that and not from the
  // damaged text.
  errors.clear();
  const int saves = store.saveCount();
  gm->LoadGameData(int(kCatalogue));
  EXPECT_TRUE(errors.empty()) << errors[0];
  EXPECT_EQ(store.saveCount(), saves) << "a repaired record needs no second repair";
  EXPECT_EQ(gm->Data->ToJson(), d.ToJson());
}

// Lists cut short or grown apart are each padded to the catalogue; none is pushed past it by another.
TEST_F(DamagedRecord, ListsOfTheWrongLengthArePaddedEachOnItsOwn) {
  auto record = GoodRecord();
  record["ListUnlockSong"] = std::vector<bool>(40, true);
  record["ListScoreFreeEasy"] = std::vector<int32_t>(10, 5);
  record["ListPerfectStoryHard"] = std::vector<int32_t>(70, 3);
  GameData d = Load(record);
  ExpectSound(d, kCatalogue);
  EXPECT_EQ(d.ListUnlockSong.size(), kCatalogue);
  // Songs 0 to 39 keep their saved true; 40 to 53 are padding and stay closed.
  for (size_t s = 0; s < kCatalogue; ++s) EXPECT_EQ(d.ListUnlockSong[s], s < 40) << s;
  EXPECT_EQ(d.ListScoreFreeEasy.size(), kCatalogue);
  EXPECT_EQ(d.ListScoreFreeEasy[9], 5);
  EXPECT_EQ(d.ListScoreFreeEasy[10], 0);
  EXPECT_EQ(d.ListScoreFreeHard.size(), kCatalogue) << "a full list does not grow with the short unlock list";
  EXPECT_EQ(d.ListPerfectStoryHard.size(), 70u) << "a longer list is never trimmed";
  EXPECT_EQ(d.ListPerfectFreeHard[3], 5);
  EXPECT_EQ(engine::ToIso8601(d.TimeClaimDailyReward), "2026-12-02T10:00:00") << "not an old record";
}

// One damaged grade list is not a record from before the grade lists: the other five and the dates stay.
TEST_F(DamagedRecord, OneDamagedGradeListLeavesTheOtherGradesAndTheDates) {
  auto record = GoodRecord();
  record["ListPerfectFreeEasy"] = "broken";
  GameData d = Load(record);
  EXPECT_EQ(d.ListPerfectFreeEasy, std::vector<int32_t>(kCatalogue, 0));
  EXPECT_EQ(d.ListPerfectFreeHard[3], 5);
  EXPECT_EQ(engine::ToIso8601(d.TimeLuckyWheel), "2026-12-01T10:00:00");
  EXPECT_EQ(engine::ToIso8601(d.TimeClaimDailyReward), "2026-12-02T10:00:00");
}

TEST_F(DamagedRecord, DamagedUnlockListLeavesTheTutorialOpenAndTheScores) {
  auto record = GoodRecord();
  // An object instead of an array, so nothing in it is used: song 3, open in GoodRecord(), is
  // expected closed as well.
  record["ListUnlockSong"] = {{"0", true}};
  GameData d = Load(record);
  ASSERT_EQ(d.ListUnlockSong.size(), kCatalogue);
  EXPECT_TRUE(d.ListUnlockSong[0]);
  for (size_t s = 1; s < kCatalogue; ++s) EXPECT_FALSE(d.ListUnlockSong[s]) << s;
  EXPECT_EQ(d.ListScoreFreeHard[3], 98765);
  EXPECT_EQ(d.Gold, kGold);
}

// The first repair takes the key "GameData.damaged"; the second finds it in use and puts its text
// under "GameData.damaged-2".
TEST_F(DamagedRecord, EverySecondRepairKeepsTheFirstTextAsItWas) {
  auto first = GoodRecord();
  first["Gold"] = "a";
  Load(first);
  auto second = GoodRecord();
  second["Gold"] = "b";
  Load(second);
  EXPECT_EQ(store.GetString("GameData.damaged"), first.dump());
  EXPECT_EQ(store.GetString("GameData.damaged-2"), second.dump());
}
