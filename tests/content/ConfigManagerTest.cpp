/*
 * Tests looking up songs, weeks and characters by enumeration value through the shared
 * ConfigManager. Most tests first install a small catalogue with Manager, then query it; one
 * leaves the instance alone to see what creation loads. WeekConfig and SongConfig are also asked
 * to resolve their own references, which are given no manager, so the catalogue has to be
 * installed before those calls.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ContentFixtures.h"
#include "core/ConfigManager.h"
#include "engine/object/Log.h"
#include "engine/EngineTestFixture.h"

class ConfigManagerTest : public EngineTest {
 protected:
  // Takes the catalogue by value and moves it in, so a caller that passes a named catalogue keeps
  // its own copy. The pointer returned is the shared instance, which the tests do not delete.
  ConfigManager* Manager(content::Catalogue catalogue) {
    ConfigManager* manager = ConfigManager::Instance();
    manager->SetCatalogue(std::move(catalogue));
    return manager;
  }
};

TEST_F(ConfigManagerTest, FindsRecordsByValueWhateverTheirListPosition) {
  content::Catalogue c = content_test::SmallCatalogue();
  // With the lists reversed, song 3 sits at position 0. A lookup that used the value as an index
  // would return "Song 3" for value 0 and fail on the name.
  std::reverse(c.Songs.begin(), c.Songs.end());
  std::reverse(c.Weeks.begin(), c.Weeks.end());
  std::reverse(c.Characters.begin(), c.Characters.end());
  ConfigManager* m = Manager(c);
  for (int i = 0; i < 4; ++i) {
    const SongConfig* song = m->GetSong(static_cast<KEZ_Song>(i));
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->ID, static_cast<KEZ_Song>(i));
    EXPECT_EQ(song->Name, "Song " + std::to_string(i));
  }
  ASSERT_NE(m->GetWeek(KEZ_Week::Warmup), nullptr);
  EXPECT_EQ(m->GetWeek(KEZ_Week::Warmup)->Name, "Week 0");
  ASSERT_NE(m->GetCharacter(KEZ_Character(1)), nullptr);
  EXPECT_EQ(m->GetCharacter(KEZ_Character(1))->AnimData, "anim1");
}

TEST_F(ConfigManagerTest, MissingValuesFindNothing) {
  ConfigManager* m = Manager(content_test::SmallCatalogue());
  EXPECT_EQ(m->GetSong(KEZ_Song::EchoEngine), nullptr);
  EXPECT_EQ(m->GetWeek(KEZ_Week::Summit), nullptr);
  EXPECT_EQ(m->GetCharacter(KEZ_Character::Grimble), nullptr);
}

TEST_F(ConfigManagerTest, BeforeTheMapsAreBuiltTheLastListedRecordWins) {
  ConfigManager* m = Manager({});
  // Writing to Songs directly bypasses SetCatalogue, so the maps still reflect the empty catalogue
  // and the lookup has to go by the list. There the twin at index 4 wins over the record at index
  // 2.
  m->Songs = content_test::SmallCatalogue().Songs;
  SongConfig twin = m->Songs[2];
  twin.Name = "later twin";
  m->Songs.push_back(twin);
  EXPECT_EQ(m->GetSong(KEZ_Song(2))->Name, "later twin");
  // Once built, the map keeps the first record of a repeated value.
  m->RebuildMaps();
  EXPECT_EQ(m->GetSong(KEZ_Song(2))->Name, "Song 2");
}

// Needs an instance on which no catalogue has been set, because the counts are those of the built
// content and not of the fixture.
TEST_F(ConfigManagerTest, CreationLoadsTheBuiltCatalogue) {
  ConfigManager* m = ConfigManager::Instance();
  EXPECT_TRUE(m->LoadProblems().empty());
  EXPECT_EQ(m->Songs.size(), 54u);
  ASSERT_NE(m->GetSong(KEZ_Song::Tutorial), nullptr);
  EXPECT_EQ(m->GetSong(KEZ_Song::Tutorial)->Price, 0);
  EXPECT_EQ(m->DicWeek.size(), 17u);
}

TEST_F(ConfigManagerTest, WeekSongConfigStaysInsideTheList) {
  ConfigManager* m = Manager(content_test::SmallCatalogue());
  const WeekConfig* week = m->GetWeek(KEZ_Week(1));
  ASSERT_NE(week, nullptr);
  ASSERT_NE(week->GetSongConfig(0), nullptr);
  EXPECT_EQ(week->GetSongConfig(0)->ID, KEZ_Song(1));
  EXPECT_EQ(week->GetSongConfig(2)->ID, KEZ_Song(3));

  std::vector<std::string> errors;
  // The sink captures errors by reference, so the previous sink has to be put back before that
  // vector goes out of scope. No ASSERT stands between the two SetSink calls, since a failing one
  // would return early and leave this sink installed.
  auto previous = engine::log::SetSink([&](engine::log::Level level, std::string_view line) {
    if (level == engine::log::Level::Error) errors.emplace_back(line);
  });
  EXPECT_EQ(week->GetSongConfig(3), nullptr);
  EXPECT_EQ(week->GetSongConfig(-1), nullptr);
  engine::log::SetSink(previous);
  // One error for index 3, just past the three songs, and one for index -1.
  EXPECT_EQ(errors.size(), 2u);
}

TEST_F(ConfigManagerTest, EnemyDataIsTheSongsOpponent) {
  ConfigManager* m = Manager(content_test::SmallCatalogue());
  // The fixture gives song i the enemy i % 2, so song 3 faces character 1.
  const CharacterConfig* enemy = m->GetSong(KEZ_Song(3))->EnemyData();
  ASSERT_NE(enemy, nullptr);
  EXPECT_EQ(enemy->ID, KEZ_Character(1));
}
