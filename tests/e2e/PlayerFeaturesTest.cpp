// Whole-game sessions of what a rhythm-game player looks for: the results breakdown and Retry, key binding
// kept across a restart, scroll speed that changes nothing but the picture, and the new settings read back.

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/E2eFixture.h"

namespace e2e {
namespace {

// The same index picks the song in the catalogue, in the --song argument and in the record's
// per-song lists.
constexpr int kSong = 1;  // Copper Skies, a short song
const std::vector<std::string> kFreeEasy = {"--mode", "free", "--song", std::to_string(kSong), "--diff", "easy"};
// Long enough for the song, its ending and the win screen.
constexpr double kWholeSongSeconds = 97;

// The player's notes in the song's source chart at EASY, counted as the game counts them.
int PlayerNotes() {
  const Json song = SongCatalogue()[kSong];
  std::string file;
  for (const Json& d : song["Datas"]) {
    if (d.value("Diff", "") == "EASY") file = d.value("DataFile", "");
  }
  const Json chart = Json::parse(ReadText(fs::path(LANEBEAT_SOURCE_DIR) / "assets" / file));
  // Accepts both chart layouts, with the body under "song" or at the top level. The reference
  // points into `chart`, which has to outlive the loop.
  const Json& body = chart.contains("song") ? chart["song"] : chart;
  int count = 0;
  for (const Json& section : body["notes"]) {
    const bool mustHit = section.value("mustHitSection", false);
    for (const Json& row : section["sectionNotes"]) {
      const int lane = row[1].get<int>();
      if (lane < 0) continue;  // automatic moves play themselves
      // The section's flag says whose notes lanes 0 to 3 are, and higher lanes belong to the other
      // side. Lane 2 counts when mustHit is true; lane 6 counts when it is false.
      count += lane > 3 ? !mustHit : mustHit;
    }
  }
  return count;
}

// Taps of random lanes at random moments, the same every time (a fixed seed, drawn from the raw engine).
std::string RandomTaps(double seconds) {
  // The standard fixes the numbers mt19937 yields but not those of its distributions, so taking
  // remainders keeps the taps the same with every standard library.
  std::mt19937 random(20261225u);
  const double holds[] = {0.05, 0.1, 0.15, 0.2, 0.3};
  const double gaps[] = {0.0167, 0.05, 0.1};
  std::ostringstream out;
  for (double t = 0; t < seconds;) {
    const unsigned lane = random() % 4;
    // Hold is drawn before gap because declarators are evaluated in order; swapping them would
    // change the whole sequence.
    const double hold = holds[random() % 5], gap = gaps[random() % 3];
    out << "press " << lane << "\nwait " << hold << "\nrelease " << lane << "\nwait " << gap << "\n";
    // The last tap may start just before `seconds`, so the script can run over by up to 0.4 s, the
    // longest hold plus the longest gap.
    t += hold + gap;
  }
  return out.str();
}

// All four lanes tapped every 0.15 s: every note is hit, early.
std::string Mash(double seconds) {
  std::ostringstream out;
  // The step must equal the waits in the script, 0.07 + 0.08 = 0.15, or the taps would cover more
  // or less time than asked. For 97 s this makes 647 rounds.
  for (double t = 0; t < seconds; t += 0.15) {
    out << "press 0\npress 1\npress 2\npress 3\nwait 0.07\nrelease 0\nrelease 1\nrelease 2\nrelease 3\nwait 0.08\n";
  }
  return out.str();
}

class PlayerFeatures : public ScriptedSession {
 protected:
  // A first start makes the record; then the player has plenty of hearts and has seen the how-to.
  void MakeRecord(int lifeCount) {
    // This run has to come first: EditRecord needs a prefs.json that already holds a record.
    ASSERT_TRUE(Run("setup", "wait 0.5\n").ok());
    EditRecord([lifeCount](Json& r) {
      r["LifeCount"] = lifeCount;
      r["ShownHowTo"] = true;
    });
  }
  // The win screen's texts exactly as shown, so tests compare formatting as well as numbers.
  struct Results {
    std::string score, counts, comboAccuracy, timing;
  };
  // Reads the results from a dump. A text that is missing comes back as "", so it shows up as a
  // mismatch in the caller's comparisons.
  Results WinResults(const std::string& dumpName) {
    const Dump d = ReadDump(dumpName);
    EXPECT_EQ(d.Screen(), "WinScreen");
    return {d.Text("WinScreen/txtScore"), d.Text("txtCounts"), d.Text("txtComboAccuracy"),
            d.Text("groupBreakdown/txtTiming")};
  }
};

}  // namespace

// Runs on a fresh folder without MakeRecord, because the gold check at the end takes the whole
// balance to come from this one win. The win screen is dumped before Retry is clicked, and the new
// round one second after.
TEST_F(PlayerFeatures, AutoplayWinsWithEveryNotePerfectKeepsTheBestComboAndRetryPlaysTheSongAgain) {
  const int notes = PlayerNotes();
  // Guards against a misread chart: with a count near zero the comparisons below would prove
  // little.
  ASSERT_GT(notes, 10);
  const RunResult run = Run("autoplay", "wait " + std::to_string(kWholeSongSeconds) + "\n" + DumpStep("win.json") +
                                            "click WinScreen/btnRetry\nwait 1\n" + DumpStep("retry.json"),
                            [] {
                              auto args = kFreeEasy;
                              args.push_back("--autoplay");
                              return args;
                            }());
  ASSERT_TRUE(run.ok()) << run.Describe();
  const Results r = WinResults("win.json");
  EXPECT_EQ(r.counts, "PERFECT " + std::to_string(notes) + "   GOOD 0   MISS 0");
  EXPECT_EQ(r.comboAccuracy, "MAX COMBO " + std::to_string(notes) + "   ACCURACY 100.00%");
  EXPECT_EQ(r.timing, "mean 0 ms, spread 0 ms") << "autoplay presses on each note's own sample";
  const Dump retry = ReadDump("retry.json");
  EXPECT_EQ(retry.Screen(), "PlayScreen");
  EXPECT_EQ(retry.Text("PlayScreen/txtScore"), "0");
  const Json record = Record();
  EXPECT_EQ(record["ListComboFreeEasy"][kSong], notes);
  // Accuracy is stored in hundredths of a percent, so 100.00% is 10000.
  EXPECT_EQ(record["ListAccuracyFreeEasy"][kSong], 10000);
  // The win pays the catalogue's reward plus one gold per full 600 points, as integer division
  // drops the rest: a score of 1500 would add 2. Paying again on Retry would make the balance too
  // high.
  EXPECT_EQ(record["Gold"], SongReward(SongCatalogue()[kSong], "EASY") + std::stoi(r.score) / 600)
      << "Retry banks the win once, as the menu would";
}

// Without a press the song must still reach the win screen, with each note counted as a miss and a
// separate text where there is no hit to average.
TEST_F(PlayerFeatures, ASongWithNoPressAtAllShowsEveryNoteMissed) {
  MakeRecord(1000);
  const int notes = PlayerNotes();
  const RunResult run = Run("misses", "wait " + std::to_string(kWholeSongSeconds) + "\n" + DumpStep("win.json"),
                            kFreeEasy);
  ASSERT_TRUE(run.ok()) << run.Describe();
  const Results r = WinResults("win.json");
  EXPECT_EQ(r.counts, "PERFECT 0   GOOD 0   MISS " + std::to_string(notes));
  EXPECT_EQ(r.comboAccuracy, "MAX COMBO 0   ACCURACY 0.00%");
  EXPECT_EQ(r.timing, "no hits to time");
  EXPECT_EQ(r.score, "0");
}

// Plays two fixed tap patterns at three speeds, six runs in all. Speed 1.0 goes first and is the
// reference for the other two.
TEST_F(PlayerFeatures, TheSamePressesAtScrollSpeedHalfOneAndThreeGiveTheSameCountsAndScore) {
  MakeRecord(1000);
  const int notes = PlayerNotes();
  for (const auto& [name, presses] : {std::pair<std::string, std::string>{"mash", Mash(kWholeSongSeconds)},
                                      {"random", RandomTaps(kWholeSongSeconds)}}) {
    std::vector<Results> results;
    for (double scroll : {1.0, 0.5, 3.0}) {
      SCOPED_TRACE(name + " at scroll " + std::to_string(scroll));
      // The speed is changed in the saved record between runs, so each start of the game loads it
      // from there.
      EditRecord([scroll](Json& r) { r["ScrollSpeed"] = scroll; });
      // Speeds 1.0, 0.5 and 3.0 become 10, 5 and 30, which gives each run its own file names
      // without a decimal point.
      const std::string dump = name + "-" + std::to_string(int(scroll * 10)) + ".json";
      const RunResult run = Run(name + std::to_string(int(scroll * 10)), presses + "wait 3\n" + DumpStep(dump), kFreeEasy);
      ASSERT_TRUE(run.ok()) << run.Describe();
      results.push_back(WinResults(dump));
    }
    SCOPED_TRACE(name);
    EXPECT_NE(results[0].counts.find("PERFECT"), std::string::npos);
    for (size_t i = 1; i < results.size(); ++i) {
      EXPECT_EQ(results[i].score, results[0].score);
      EXPECT_EQ(results[i].counts, results[0].counts);
      EXPECT_EQ(results[i].comboAccuracy, results[0].comboAccuracy);
      EXPECT_EQ(results[i].timing, results[0].timing);
    }
    if (name == "mash") {
      EXPECT_NE(results[0].score, "0");
      // The miss count closes the line, so a count such as "MISS 10" does not pass for "MISS 0".
      EXPECT_TRUE(results[0].counts.ends_with("MISS 0")) << results[0].counts;
    } else {
      // The random taps must give a mixed result; with all notes hit or all missed, equal results
      // across speeds would say little about judging.
      EXPECT_EQ(results[0].counts.find("MISS 0"), std::string::npos) << "the random taps miss some notes";
      EXPECT_EQ(results[0].counts.find("PERFECT 0 "), std::string::npos) << "and hit some perfectly";
    }
    (void)notes;
  }
}

// Tries a key that is already taken, then a free one, and plays the song twice from the same saved
// record: once tapping the new key and once the old one, as a control.
TEST_F(PlayerFeatures, LeftReboundToAIsRefusedOnAConflictKeptAcrossARestartAndPlaysALeftNote) {
  const std::string bind = std::string("wait 1\nclick OnClickSetting\nwait 1\nclick btnControls\nwait 0.5\n") +
                           "click lsKeyButton0\nwait 0.2\nkey F\nwait 0.2\n" + DumpStep("conflict.json") +
                           "click lsKeyButton0\nwait 0.2\nkey A\nwait 0.3\n" + DumpStep("bound.json");
  const RunResult one = Run("bind", bind);
  ASSERT_TRUE(one.ok()) << one.Describe();
  EXPECT_EQ(ReadDump("conflict.json").Text("txtControlsMessage"), "F already plays Down; pick another key.");
  EXPECT_EQ(ReadDump("conflict.json").Text("lsKeyButton0/txt"), "D") << "the refused key is not bound";
  EXPECT_EQ(ReadDump("bound.json").Text("lsKeyButton0/txt"), "A");
  // The list holds two keys per lane, in lane order. Only the first entry differs from before, so
  // Left keeps its arrow key and the refused F stays with Down.
  EXPECT_EQ(Record()["LaneKeys"], (Json{"A", "Left", "F", "Down", "J", "Up", "K", "Right"}));
  EditRecord([](Json& r) {
    r["LifeCount"] = 1000;
    r["ShownHowTo"] = true;
  });
  // A new start on the same data folder. The song's first Left note comes 32 s in; taps of a key every 0.1 s
  // around it cannot miss it. Only A or only D is tapped, so only a Left note can be hit.
  auto taps = [](const std::string& key) {
    // The waits put the taps between 30 s and 34.5 s, on both sides of the note at 32 s, and the
    // dump at about 35.1 s.
    std::string s = "wait 30\n";
    for (int i = 0; i < 45; ++i) s += "key " + key + "\nwait 0.1\n";
    return s + "wait 0.6\n";
  };
  // Copied after the edit, so it includes the hearts and the new binding. Restoring it before the
  // second run removes whatever the first one saved.
  const fs::path kept = File("record-after-binding.json");
  fs::copy_file(DataDir() / "prefs.json", kept);
  const RunResult withA = Run("playA", taps("A") + DumpStep("playA.json"), kFreeEasy);
  ASSERT_TRUE(withA.ok()) << withA.Describe();
  // prefs.json already exists here, and copy_file would throw without the overwrite option.
  fs::copy_file(kept, DataDir() / "prefs.json", fs::copy_options::overwrite_existing);
  const RunResult withD = Run("playD", taps("D") + DumpStep("playD.json"), kFreeEasy);
  ASSERT_TRUE(withD.ok()) << withD.Describe();
  const Dump a = ReadDump("playA.json"), d = ReadDump("playD.json");
  EXPECT_NE(a.Text("txtAccuracy"), "0.00%") << "A hit the Left note";
  EXPECT_NE(a.Text("PlayScreen/txtScore"), "0");
  EXPECT_EQ(d.Text("txtAccuracy"), "0.00%") << "D plays nothing any more";
  // The two escaped bytes are the UTF-8 form of the middle dot. The space after them ends the hex
  // escape.
  EXPECT_EQ(a.Text("lsKeyLabel0"), "A \xC2\xB7 Left") << "the lane button names its keys";
}

TEST_F(PlayerFeatures, ScrollSpeedEarlyLateAndHitSoundAreSavedAndReadBackAfterARestart) {
  // The clicks take the speed through 1.1, 1.2, 1.3, 1.2 and 1.3, so both buttons are used and the
  // end value differs from the starting 1.0. The first dump comes before any change, to compare
  // pictures with later.
  const std::string change = std::string("wait 1\nclick OnClickSetting\nwait 1\n") + DumpStep("before.json") +
                             "click btnScrollUp\nwait 0.1\nclick btnScrollUp\nwait 0.1\nclick btnScrollUp\nwait 0.1\n"
                             "click btnScrollDown\nwait 0.1\nclick btnScrollUp\nwait 0.1\n"
                             "click imgEarlyLate\nwait 0.1\nclick imgHitSound\nwait 0.1\n";
  ASSERT_TRUE(Run("change", change).ok());
  const Dump before = ReadDump("before.json");
  EXPECT_EQ(before.Text("txtScrollSpeed"), "Scroll speed 1.0x");
  const Json record = Record();
  // Compared with a tolerance, since 0.1 has no exact binary form and repeated steps can leave a
  // small rounding error.
  EXPECT_NEAR(record["ScrollSpeed"].get<double>(), 1.3, 1e-6);
  EXPECT_EQ(record["EarlyLatePerfect"], true);
  EXPECT_EQ(record["HitSound"], true);
  ASSERT_TRUE(Run("again", "wait 1\nclick OnClickSetting\nwait 1\n" + DumpStep("after.json")).ok());
  const Dump after = ReadDump("after.json");
  EXPECT_EQ(after.Text("txtScrollSpeed"), "Scroll speed 1.3x");
  EXPECT_NE(after.Sprite("imgEarlyLate"), before.Sprite("imgEarlyLate"));
  EXPECT_NE(after.Sprite("imgHitSound"), before.Sprite("imgHitSound"));
  // The slider maps 0.5 to 3.0 onto 0 to 1, so 1.3 gives 0.8 / 2.5 = 0.32. A missing fill becomes
  // -1 and fails the check instead of throwing.
  EXPECT_NEAR(after.Fill("imgSliderScroll").value_or(-1), (1.3 - 0.5) / 2.5, 1e-4);
}

}  // namespace e2e
