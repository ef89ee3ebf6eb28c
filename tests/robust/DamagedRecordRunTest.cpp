// The lanebeat program started on a data folder whose saved record is damaged: it runs, keeps the good
// members, stores the repaired record and keeps the text as it was.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "core/GameData.h"

namespace fs = std::filesystem;

namespace {

// Starts the real program on a data folder whose saved record mixes good members with wrong types
// and values out of range, then reads back what it left on disk. The stored record must parse
// without further repairs, the damaged text must be kept under its own key, and the log must tell
// of both. ReadFile takes files as raw bytes for those checks.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(DamagedRecordRun, GameStartsOnADamagedRecordAndKeepsTheGoodMembers) {
  const fs::path dir = fs::temp_directory_path() / ("lanebeat-damaged-run-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  nlohmann::ordered_json record = {{"Gold", 1500},
                                   {"ListUnlockSong", {true, "yes", true}},
                                   {"ListScoreFreeEasy", {10, 20, 30}},
                                   {"ListPerfectFreeEasy", {99, 2, -1}},
                                   {"LifeCount", "many"},
                                   {"DailyRewardCount", -12},
                                   {"Music", 0.3},
                                   {"Sound", 40}};
  // The record is stored as a string inside prefs.json, so it is JSON within JSON. This exact text
  // is compared later with the copy the game keeps.
  const std::string damaged = record.dump();
  { std::ofstream(dir / "prefs.json") << nlohmann::json{{"GameData", damaged}}.dump(); }

  const std::string command =
      std::string(LANEBEAT_EXE) + " --headless --data-dir " + dir.string() + " --frames 120 >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  const auto prefs = nlohmann::json::parse(ReadFile(dir / "prefs.json"));
  EXPECT_EQ(prefs.at("GameData.damaged").get<std::string>(), damaged);
  std::string error;
  std::vector<std::string> repairs;
  // Reads the stored record with the game's own parser; an empty repairs list proves that the
  // repaired form was saved, not just used in memory.
  auto d = GameData::FromJson(prefs.at("GameData").get<std::string>(), error, &repairs);
  ASSERT_TRUE(d) << error;
  EXPECT_TRUE(repairs.empty()) << repairs[0];
  EXPECT_EQ(d->Gold, 1500);
  // The three saved entries are filled up to 54, and the unusable "yes" becomes false without
  // moving its neighbours.
  EXPECT_EQ(d->ListUnlockSong.size(), 54u);
  EXPECT_TRUE(d->ListUnlockSong[0] && !d->ListUnlockSong[1] && d->ListUnlockSong[2]);
  EXPECT_EQ(d->ListScoreFreeEasy[2], 30);
  // Values out of range go to the nearest limit: 99 becomes 6 and -1 becomes 0, as -12 does for
  // DailyRewardCount and 40 becomes 1.0 for Sound. "many" is no number at all, and LifeCount comes
  // back as 6.
  EXPECT_EQ(d->ListPerfectFreeEasy[0], 6);
  EXPECT_EQ(d->ListPerfectFreeEasy[2], 0);
  EXPECT_EQ(d->LifeCount, 6);
  EXPECT_EQ(d->DailyRewardCount, 0);
  EXPECT_FLOAT_EQ(d->Music, 0.3f);
  EXPECT_EQ(d->Sound, 1.0f);

  const std::string log = ReadFile(dir / "lanebeat.log");
  EXPECT_NE(log.find("member \"LifeCount\""), std::string::npos) << log;
  EXPECT_NE(log.find("GameData.damaged"), std::string::npos) << log;
  fs::remove_all(dir);
}
