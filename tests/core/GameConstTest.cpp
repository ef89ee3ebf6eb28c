/*
 * Pins the game's text constants and enumeration numbers against tables written out by hand. A row
 * holds an enumerator, its number and its printed name, and ExpectValues checks the cast and
 * ToString for each row. A table covers only the rows it lists, so a new enumerator needs a row of
 * its own. Scene and setting numbers are checked by cast alone.
 */
#include "core/GameConst.h"

#include <gtest/gtest.h>

#include <string_view>

// The values are written to saves and used as content keys: a renumbering must fail here.
namespace {

template <class E>
struct Named {
  // The number and name are literals in each table, not derived from value, so a change to the
  // enumeration cannot move the expectation along with it.
  E value;
  int32_t number;
  std::string_view name;
};

// N is deduced from the table, and the unqualified ToString resolves to the overload for E.
template <class E, size_t N>
void ExpectValues(const Named<E> (&table)[N]) {
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(static_cast<int32_t>(row.value), row.number);
    EXPECT_EQ(ToString(row.value), row.name);
  }
}

TEST(GameConst, Texts) {
  EXPECT_EQ(GameConst::GAME_VERSION, "1.1.6");
  EXPECT_EQ(GameConst::HighScore, "High Score : {0}");
  EXPECT_EQ(GameConst::Score, "Score : {0}");
  EXPECT_EQ(GameConst::Perfect, "Perfect:{0}%");
  EXPECT_EQ(GameConst::Day, "Day {0}");
  // The raw literal keeps both backslashes, so the constant is ten characters long.
  EXPECT_EQ(GameConst::DATETIME, R"(hh\:mm\:ss)");
}

TEST(GameConst, EnumerationValuesAndNames) {
  const Named<Difficult> diff[] = {{Difficult::EASY, 0, "EASY"}, {Difficult::NORMAL, 1, "NORMAL"},
                                   {Difficult::HARD, 2, "HARD"}};
  ExpectValues(diff);
  const Named<MODE_PLAY> modes[] = {{MODE_PLAY::FREE_PLAY, 0, "FREE_PLAY"},
                                    {MODE_PLAY::STORY_MODE, 1, "STORY_MODE"},
                                    {MODE_PLAY::ENDLESS_MODE, 2, "ENDLESS_MODE"}};
  ExpectValues(modes);
  const Named<PANEL_TYPE> kinds[] = {{PANEL_TYPE::NONE, 0, "NONE"},     {PANEL_TYPE::UI, 1, "UI"},
                                     {PANEL_TYPE::SCREEN, 2, "SCREEN"}, {PANEL_TYPE::POPUP, 3, "POPUP"},
                                     {PANEL_TYPE::NOTIFICATION, 4, "NOTIFICATION"},
                                     {PANEL_TYPE::LOADING, 5, "LOADING"}};
  ExpectValues(kinds);
  // The countdown runs three, two, one, go on 4, 5, 6, 7.
  const Named<TYPE_SOUND> sounds[] = {{TYPE_SOUND::NONE, -1, "NONE"},   {TYPE_SOUND::CONFIRM, 0, "CONFIRM"},
                                      {TYPE_SOUND::TOUCH, 1, "TOUCH"},  {TYPE_SOUND::GAME_OVER, 2, "GAME_OVER"},
                                      {TYPE_SOUND::WIN, 3, "WIN"},      {TYPE_SOUND::THREE, 4, "THREE"},
                                      {TYPE_SOUND::TWO, 5, "TWO"},      {TYPE_SOUND::ONE, 6, "ONE"},
                                      {TYPE_SOUND::GO, 7, "GO"}};
  // NONE is -1 here but 0 in the panel enumerations, so a zero-initialised TYPE_SOUND means
  // CONFIRM, not silence.
  ExpectValues(sounds);
  // The numbers run from 0 to 19 without a gap, so a panel inserted in the middle would renumber
  // all that follow it.
  const Named<UI_PANEL> panels[] = {
      {UI_PANEL::NONE, 0, "NONE"},
      {UI_PANEL::MainScreen, 1, "MainScreen"},
      {UI_PANEL::StoryModeScreen, 2, "StoryModeScreen"},
      {UI_PANEL::FreePlayScreen, 3, "FreePlayScreen"},
      {UI_PANEL::PlayScreen, 4, "PlayScreen"},
      {UI_PANEL::LoseScreen, 5, "LoseScreen"},
      {UI_PANEL::WinScreen, 6, "WinScreen"},
      {UI_PANEL::PopupPause, 7, "PopupPause"},
      {UI_PANEL::PopupStart, 8, "PopupStart"},
      {UI_PANEL::PopupNoAds, 9, "PopupNoAds"},
      {UI_PANEL::PopupLuckyWheel, 10, "PopupLuckyWheel"},
      {UI_PANEL::PopupLuckyWheelReward, 11, "PopupLuckyWheelReward"},
      {UI_PANEL::PopupBuyLife, 12, "PopupBuyLife"},
      {UI_PANEL::PopupDailyReward, 13, "PopupDailyReward"},
      {UI_PANEL::PopupSetting, 14, "PopupSetting"},
      {UI_PANEL::PopupRate, 15, "PopupRate"},
      {UI_PANEL::PopupWarning, 16, "PopupWarning"},
      {UI_PANEL::PopupNoInternet, 17, "PopupNoInternet"},
      {UI_PANEL::PopupAdsWarning, 18, "PopupAdsWarning"},
      {UI_PANEL::PopupQuit, 19, "PopupQuit"},
  };
  ExpectValues(panels);
  // No name for a value outside the enumeration.
  EXPECT_EQ(ToString(UI_PANEL(20)), "");
  // 20 and 8 are one past the last rows above, 19 and 7. An enumerator added at either number
  // means moving these probes.
  EXPECT_EQ(ToString(TYPE_SOUND(8)), "");
}

TEST(GameConst, SceneAndSettingValues) {
  // Splash and Gameplay match the positions in the build list that LoadingManagerTest sets up:
  // first is 0, second is 1.
  EXPECT_EQ(static_cast<int32_t>(SCENE_INDEX::NONE), -1);
  EXPECT_EQ(static_cast<int32_t>(SCENE_INDEX::Splash), 0);
  EXPECT_EQ(static_cast<int32_t>(SCENE_INDEX::Gameplay), 1);
  EXPECT_EQ(static_cast<int32_t>(Setting::MUSIC), 0);
  EXPECT_EQ(static_cast<int32_t>(Setting::SOUND), 1);
}

}  // namespace
