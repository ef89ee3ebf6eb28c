/*
 * Pins how a GameData record becomes JSON text and comes back. ToJson writes the record; FromJson
 * returns an optional one, filling error when the text as a whole cannot be a record and listing
 * in repairs each member it had to replace. Reading is therefore strict about the outer object and
 * lenient about what is inside it. The tests go from the defaults through member order and the
 * round trip to missing, unknown and wrongly typed members.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/GameData.h"

namespace {

GameData Sample() {
  GameData d;
  d.Gold = 1234;
  d.ListUnlockSong = {true, false, true};
  d.ListScoreStoryEasy = {1, 2, 3};
  d.ListScoreFreeHard = {7, 8, 9};
  d.EndlessScore = 99;
  d.ListPerfectFreeEasy = {6, 0, 1};
  // One time has a fraction of a second and the other has none, which pins both written forms: the
  // fraction appears only when there is one.
  d.TimeLuckyWheel = *engine::ParseIso8601("2026-12-21T20:00:00");
  d.TimeClaimDailyReward = *engine::ParseIso8601("2026-12-20T08:30:15.125");
  d.LifeCount = 9;
  // 0.25 is exact in binary, so it can be compared with == after a trip through text.
  d.Music = 0.25f;
  d.Haptic = false;
  d.RequestedPN = true;
  d.EnablePN = true;
  // Added in the opposite order to the one expected in the JSON: the map sorts by key, so
  // insertion order does not show in the saved text.
  d.AndroidPNIndexes[PushNotificationType::REMIND_COMEBACK] = 17;
  d.AndroidPNIndexes[PushNotificationType::LUCKY_WHEEL] = 4;
  return d;
}

}  // namespace

TEST(GameData, NewRecordHasTheDefaults) {
  GameData d;
  EXPECT_EQ(d.Gold, 0);
  EXPECT_TRUE(d.ListUnlockSong.empty());
  for (auto* list : d.ScoreAndGradeLists()) EXPECT_TRUE(list->empty());
  EXPECT_EQ(d.LifeCount, 6);
  EXPECT_EQ(d.Music, 1.0f);
  EXPECT_EQ(d.Sound, 1.0f);
  EXPECT_TRUE(d.Haptic);
  EXPECT_TRUE(d.ShowGun);
  // Joined with ||, so the check fails if even one of the three flags starts out true.
  EXPECT_FALSE(d.IsShowRate || d.RequestedPN || d.EnablePN);
  EXPECT_TRUE(d.AndroidPNIndexes.empty());
  // An unset time is MinDateTime, which is also what an unreadable time falls back to further
  // down.
  EXPECT_EQ(d.TimeLuckyWheel, engine::MinDateTime());
  EXPECT_EQ(d.TimeClaimDailyReward, engine::MinDateTime());
}

TEST(GameData, JsonMembersComeInFieldOrderWithIsoDatesAndNamedReminderTypes) {
  const std::string text = Sample().ToJson();
  // ordered_json keeps members as they stand in the text; plain json would sort the keys and hide
  // a change of order.
  const auto j = nlohmann::ordered_json::parse(text);
  std::vector<std::string> names;
  for (auto it = j.begin(); it != j.end(); ++it) names.push_back(it.key());
  const std::vector<std::string> expected = {
      "Gold", "ListUnlockSong", "ListScoreStoryEasy", "ListScoreStoryNormal", "ListScoreStoryHard",
      "ListScoreFreeEasy", "ListScoreFreeNormal", "ListScoreFreeHard", "EndlessScore", "ListPerfectStoryEasy",
      "ListPerfectStoryNormal", "ListPerfectStoryHard", "ListPerfectFreeEasy", "ListPerfectFreeNormal",
      "ListPerfectFreeHard", "TimeLuckyWheel", "LifeCount", "DailyRewardCount", "TimeClaimDailyReward", "Music",
      "Sound", "Haptic", "ShowGun", "PlayCount", "IsShowRate", "RequestedPN", "EnablePN", "AndroidPNIndexes",
      "TimeLatestTrusted", "Offset",
      // Added later, at the end.
      "ListComboStoryEasy", "ListComboStoryNormal", "ListComboStoryHard", "ListComboFreeEasy", "ListComboFreeNormal",
      "ListComboFreeHard", "ListAccuracyStoryEasy", "ListAccuracyStoryNormal", "ListAccuracyStoryHard",
      "ListAccuracyFreeEasy", "ListAccuracyFreeNormal", "ListAccuracyFreeHard", "ScrollSpeed", "EarlyLatePerfect",
      "HitSound", "LaneKeys", "LaneButtons", "ShownHowTo"};
  // Whole vectors are compared, so a missing, extra or moved member fails. A new field needs its
  // name in the list above.
  EXPECT_EQ(names, expected);
  EXPECT_EQ(j["TimeLuckyWheel"], "2026-12-21T20:00:00");
  EXPECT_EQ(j["TimeClaimDailyReward"], "2026-12-20T08:30:15.125");
  EXPECT_EQ(j["AndroidPNIndexes"], (nlohmann::ordered_json{{"LUCKY_WHEEL", 4}, {"REMIND_COMEBACK", 17}}));
  EXPECT_EQ(j["ListUnlockSong"], (nlohmann::ordered_json{true, false, true}));
  EXPECT_EQ(j["Music"].get<float>(), 0.25f);
}

TEST(GameData, RoundTripKeepsEveryField) {
  const GameData d = Sample();
  std::string error;
  auto back = GameData::FromJson(d.ToJson(), error);
  // Stops the test here on failure, since the lines below dereference the optional.
  ASSERT_TRUE(back) << error;
  // Comparing the two texts covers all written members at once; the map and the time are then
  // compared as values too.
  EXPECT_EQ(back->ToJson(), d.ToJson());
  EXPECT_EQ(back->AndroidPNIndexes, d.AndroidPNIndexes);
  EXPECT_EQ(back->TimeClaimDailyReward, d.TimeClaimDailyReward);
}

TEST(GameData, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
  std::string error;
  auto d = GameData::FromJson(R"({"Gold": 5, "ListScoreFreeEasy": [1, 2], "SomethingNew": {"x": 1},
                                  "AndroidPNIndexes": {"REMIND_COMEBACK": 3, "FUTURE_TYPE": 8}})",
                              error);
  ASSERT_TRUE(d) << error;
  EXPECT_EQ(d->Gold, 5);
  EXPECT_EQ(d->ListScoreFreeEasy, (std::vector<int32_t>{1, 2}));
  EXPECT_TRUE(d->ListUnlockSong.empty());
  EXPECT_TRUE(d->ListPerfectFreeEasy.empty());
  EXPECT_TRUE(d->Haptic);
  EXPECT_TRUE(d->ShowGun);
  EXPECT_EQ(d->LifeCount, 6);
  EXPECT_EQ(d->Music, 1.0f);
  EXPECT_EQ(d->Sound, 1.0f);
  EXPECT_EQ(d->TimeLuckyWheel, engine::MinDateTime());
  // FUTURE_TYPE is dropped without failing the read, leaving one entry of two. That lets a build
  // load a record holding reminder types it does not know.
  EXPECT_EQ(d->AndroidPNIndexes.size(), 1u);
  EXPECT_EQ(d->AndroidPNIndexes.at(PushNotificationType::REMIND_COMEBACK), 3);
}

TEST(GameData, TextThatIsNotAJsonObjectIsNotARecord) {
  // The cut-off object and the empty text fail in the parser. The array and the string are valid
  // JSON but not objects, so they are turned down one step later with a different message.
  const std::pair<const char*, const char*> cases[] = {
      {"{\"Gold\": 12", "not valid JSON"}, {"", "not valid JSON"}, {"[1, 2]", "not a JSON object"},
      {"\"GameData\"", "not a JSON object"}};
  for (const auto& [text, mentions] : cases) {
    std::string error;
    EXPECT_FALSE(GameData::FromJson(text, error)) << text;
    EXPECT_NE(error.find(mentions), std::string::npos) << text << " -> " << error;
  }
}

// A member of the wrong kind used to make the whole record unreadable; now it alone falls back to its default,
// the repair names it, and the good member beside it is kept.
TEST(GameData, MemberOfTheWrongKindFallsBackAloneAndIsNamed) {
  struct Case {
    const char* member;
    const char* text;
    const char* mentions;
    // Tells what the record must hold after the repair. For lists and maps that can be more than
    // the default, because intact entries stay.
    bool (*isDefault)(const GameData&);
  };
  // Damage is contained as narrowly as possible. In [true, 1] only entry 1 becomes false and the
  // list keeps its length, so later positions do not shift; an object in place of a list has no
  // entries to save and gives an empty list.
  const Case cases[] = {
      {"Gold", R"({"Gold": "lots"})", "\"Gold\"", [](const GameData& d) { return d.Gold == 0; }},
      {"ListUnlockSong", R"({"ListUnlockSong": [true, 1]})", "\"ListUnlockSong\" entry 1",
       [](const GameData& d) { return d.ListUnlockSong == std::vector<bool>{true, false}; }},
      {"ListScoreFreeEasy", R"({"ListScoreFreeEasy": {"a": 1}})", "\"ListScoreFreeEasy\" is an object, not a list",
       [](const GameData& d) { return d.ListScoreFreeEasy.empty(); }},
      {"TimeLuckyWheel", R"({"TimeLuckyWheel": "next tuesday"})", "\"TimeLuckyWheel\"",
       [](const GameData& d) { return d.TimeLuckyWheel == engine::MinDateTime(); }},
      {"Haptic", R"({"Haptic": 1})", "\"Haptic\"", [](const GameData& d) { return d.Haptic; }},
      {"AndroidPNIndexes", R"({"AndroidPNIndexes": {"LUCKY_WHEEL": "x", "REMIND_COMEBACK": 3}})",
       "\"AndroidPNIndexes\" entry \"LUCKY_WHEEL\"", [](const GameData& d) {
         // A bad map entry is left out instead of being replaced by a default number, while its
         // neighbour keeps 3.
         return d.AndroidPNIndexes == std::map<PushNotificationType, int32_t>{{PushNotificationType::REMIND_COMEBACK, 3}};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    nlohmann::json j = nlohmann::json::parse(c.text);
    // The good neighbours are added only where they are not the member under test, or they would
    // overwrite the damaged value.
    if (std::string(c.member) != "Gold") j["Gold"] = 77;
    if (std::string(c.member) != "EndlessScore") j["EndlessScore"] = 88;
    std::string error;
    std::vector<std::string> repairs;
    auto d = GameData::FromJson(j.dump(), error, &repairs);
    ASSERT_TRUE(d) << error;
    EXPECT_TRUE(c.isDefault(*d));
    // Exactly one repair means the intact members are not reported. For Haptic this is the telling
    // check: its default is true, so the value alone would look the same if 1 had been read as
    // true.
    ASSERT_EQ(repairs.size(), 1u);
    EXPECT_NE(repairs[0].find(c.mentions), std::string::npos) << repairs[0];
    if (std::string(c.member) != "Gold") {
      EXPECT_EQ(d->Gold, 77);
    }
    EXPECT_EQ(d->EndlessScore, 88);
  }
}
