// The real program's timing, headless: the same perfect game at 20 and 240 frames a second, and a song paused
// six times whose chart clock and music stay together.

#include <gtest/gtest.h>

#include <cmath>

#include "e2e/E2eFixture.h"

namespace e2e {
namespace {

class TimingRun : public ScriptedSession {};

}  // namespace

TEST_F(TimingRun, AutoplayWinsSong36HardPerfectlyWithTheSameScoreAt20And240FramesASecond) {
  std::vector<std::string> scores;
  for (const char* dt : {"0.05", "0.0041667"}) {
    SCOPED_TRACE(std::string("--fixed-dt ") + dt);
    const std::string name = std::string("win-") + dt;
    // The song and its five-second wait are over well within 280 s; the win screen has counted its score up.
    const RunResult run = Run(name, "wait 280\n" + DumpStep(name + ".json"),
                              {"--autoplay", "--mode", "free", "--song", "36", "--diff", "hard", "--fixed-dt", dt});
    ASSERT_TRUE(run.ok()) << run.Describe();
    const Dump win = ReadDump(name + ".json");
    ASSERT_EQ(win.Screen(), "WinScreen");
    EXPECT_EQ(win.Text("txtPerfect"), "Perfect:100%");
    scores.push_back(win.Text("groupResult/txtScore"));
    EXPECT_FALSE(scores.back().empty());
  }
  EXPECT_EQ(scores[0], scores[1]) << "the frame rate changes nothing in the result";
}

TEST_F(TimingRun, SixPausesLeaveTheChartClockAndTheMusicWithinAMillisecond) {
  std::string script = "wait 8\n";
  for (int i = 0; i < 6; ++i) {
    // Odd lengths, so pauses fall between beats and at different points of frames.
    // Resuming counts in first (three steps of at most a second each) before the music goes on.
    script += "wait " + std::to_string(2.37 + 0.29 * i) + "\nkey Escape\nwait 1.13\nclick PopupPause/ButtonResume\nwait 3\n";
  }
  script += "wait 2.71\n" + DumpStep("playing.json") + "key Escape\nwait 0.5\n" + DumpStep("paused.json");
  const RunResult run = Run("pauses", script, {"--autoplay", "--mode", "free", "--song", "36", "--diff", "hard"});
  ASSERT_TRUE(run.ok()) << run.Describe();
  for (const char* name : {"playing.json", "paused.json"}) {
    SCOPED_TRACE(name);
    const Dump d = ReadDump(name);
    const std::optional<double> chart = d.Seconds("chartTime"), music = d.Seconds("musicTime");
    ASSERT_TRUE(chart && music) << "a game runs, so the dump has both";
    EXPECT_GT(*music, 20.0);
    EXPECT_LT(std::fabs(*chart - *music), 0.001);
  }
}

}  // namespace e2e
