// The countdown, the spawner and the chart clock.

#include <gtest/gtest.h>

#include <cmath>

#include "core/LogCapture.h"
#include "gameplay/GameplayFixture.h"

using namespace gameplay_test;

namespace {

// One call of the showCountdown hook, with the game time at which it came.
struct CountdownStep {
  int type;
  float duration;
  double at;
};

// Records the countdown by swapping the global hook for one that appends to steps. The old hook is
// saved in the initialiser list, before the body replaces it, and put back in the destructor; the
// lambda captures this, so a hook left in place would outlive the fixture it points to.
class CountdownTest : public GameplayTest, public ::testing::WithParamInterface<float> {
 protected:
  // Static because it runs to build the argument of the base constructor, when no member of this
  // class exists yet. The single note is due at 5 s, far beyond the few frames the test plays
  // after go.
  static content::Catalogue CatalogueAt(float bpm) {
    content::Catalogue c = DefaultCatalogue();
    c.Songs[0] = MakeSong(0, Chart(bpm, 1, {Section(true, {Note(5, 0)})}));
    return c;
  }
  CountdownTest() : GameplayTest(CatalogueAt(GetParam())), previousHook(GameplayHooks::Current().showCountdown) {
    GameplayHooks::Current().showCountdown = [this](int type, float duration) {
      steps.push_back({type, duration, engine::Time::Current().time});
    };
  }
  ~CountdownTest() override { GameplayHooks::Current().showCountdown = previousHook; }
  std::function<void(int, float)> previousHook;
  std::vector<CountdownStep> steps;
};

}  // namespace

TEST_P(CountdownTest, FourPicturesOneStepApartThenTheClockStartsAtGo) {
  const float bpm = GetParam();
  // Tempo sets the step up to a cap of one second: 200 bpm gives 0.5 s and 150 gives 0.667 s,
  // while 60 would give 1.667 s and is cut to 1 s.
  const float delay = std::min(100.0f / bpm, 1.0f);
  EXPECT_FLOAT_EQ(GameplayController::CountdownStepSeconds(bpm), delay);
  const double start = engine::Time::Current().time;
  StartPlay();
  EXPECT_FALSE(Context::Current().isPlaying);
  EXPECT_FALSE(controller->enable);
  ASSERT_TRUE(RunUntil([] { return Context::Current().isPlaying; }, 10));
  ASSERT_EQ(steps.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    EXPECT_EQ(steps[size_t(i)].type, i);
    // Each picture is told to last 0.1 s less than the step, so it is gone before the next one
    // shows.
    EXPECT_FLOAT_EQ(steps[size_t(i)].duration, delay - 0.1f);
    // A wait resumes on the first frame at least its length later.
    EXPECT_GE(steps[size_t(i)].at - start, delay * float(i + 1) - 1e-4);
    // Every wait can overrun by up to a frame, and each starts where the last ended, so the slack
    // grows with the step: one frame for the first, four for the last.
    EXPECT_LT(steps[size_t(i)].at - start, delay * float(i + 1) + (i + 1) * kDt + 1e-4);
  }
  EXPECT_NEAR(steps[3].at, engine::Time::Current().time, 1e-9) << "playing from the go step on";
  EXPECT_TRUE(controller->enable);
  EXPECT_TRUE(groupTap->activeSelf()) << "the lanes show at go";
  // The chart clock stands at 0 here however long the countdown took, and the next frame adds one
  // frame's length to it.
  EXPECT_FLOAT_EQ(controller->time, 0.0f);
  const auto& chart = config->GetSong(KEZ_Song(0))->Datas[0].SongData.song;
  EXPECT_FLOAT_EQ(controller->timeDelay, float(content::MusicDelaySeconds(chart)));
  Frames(1);
  EXPECT_NEAR(controller->time, kDt, 1e-6);
}

// 150 bpm counts in steps of 0.667 s (2.67 s to go); 100 bpm and slower in steps of 1 s.
INSTANTIATE_TEST_SUITE_P(Tempi, CountdownTest, ::testing::Values(150.0f, 100.0f, 60.0f, 200.0f));

namespace {

// Plays a chart of the test's choosing as song 0 and watches when the spawner lets its notes go.
// The derived fixtures differ just in the chart they pass up.
class SpawnTest : public GameplayTest {
 protected:
  static content::Catalogue With(const content::Song& chart) {
    content::Catalogue c = DefaultCatalogue();
    c.Songs[0] = MakeSong(0, chart);
    return c;
  }
  explicit SpawnTest(const content::Song& chart = PlayerTaps(4)) : GameplayTest(With(chart)) {}

  // Frames since go after which each note was released, with the clock at that moment.
  struct Release {
    int frame;
    float clock;
  };
  // Steps one frame at a time and compares the released count with what was already seen. The
  // inner loop adds one entry for each note, so a chord yields several entries with the same frame
  // and clock. Frames are numbered from 1.
  std::vector<Release> RunAndWatch(int frames) {
    std::vector<Release> out;
    size_t seen = 0;
    for (int f = 1; f <= frames; ++f) {
      Frames(1);
      while (seen < released()) {
        out.push_back({f, controller->time});
        ++seen;
      }
    }
    return out;
  }
  // Notes released so far, from the spawner's position in the chart.
  size_t released() const {
    // index is the section the spawner stands in and index2 the notes already taken from it. The
    // count is the full size of the sections before plus index2: in a single section of four,
    // index 0 and index2 3 give 3. The size check keeps the sum within the chart when index has
    // moved past the last section.
    size_t n = 0;
    const content::Song* song = controller->song;
    for (int s = 0; s < controller->index && size_t(s) < song->notes.size(); ++s) n += song->notes[size_t(s)].sectionData.size();
    return n + size_t(controller->index2);
  }
};

// Three notes due at 0.5 s in different lanes and a fourth at 1.0 s, to tell a shared release from
// a separate one.
class ChordTest : public SpawnTest {
 protected:
  ChordTest()
      : SpawnTest(Chart(120, 1, {Section(true, {Note(0.5f, 0), Note(0.5f, 1), Note(0.5f, 2), Note(1.0f, 3)})})) {}
};

class EmptySectionsTest : public SpawnTest {
 protected:
  EmptySectionsTest() : SpawnTest(Chart(120, 1, {Section(true, {}), Section(false, {}), Section(true, {})})) {}
};

// All six notes are due at 0.1 s, so the 20 frames of the test (0.33 s) release the whole chart,
// across both sections.
class LaneCodeTest : public SpawnTest {
 protected:
  LaneCodeTest()
      : SpawnTest(Chart(120, 1,
                        {Section(false, {Note(0.1f, 6), Note(0.1f, 1), Note(0.1f, -1), Note(0.1f, -6)}),
                         Section(true, {Note(0.1f, 5), Note(0.1f, 3)})})) {}
};

}  // namespace

TEST_F(ChordTest, NotesDueTogetherAreReleasedInOneFrameWhereTheClockPutsThem) {
  StartAndCountDown();
  // 90 frames are 1.5 s. The chord has then fallen for one second of its two, and the fourth note
  // for half a second, so all four are still on their way when the heights are compared.
  const std::vector<Release> r = RunAndWatch(90);
  ASSERT_EQ(r.size(), 4u);
  EXPECT_GE(r[0].clock, 0.5f);
  EXPECT_LT(r[0].clock, 0.5f + kDt + 1e-5f) << "released on the first frame its time has come";
  EXPECT_EQ(r[1].frame, r[0].frame);
  EXPECT_EQ(r[2].frame, r[0].frame) << "a chord arrives together";
  // All three on the same path point; the fourth, due half a second later, that much higher.
  std::vector<float> ys;
  for (const auto& h : controller->lsObjectMove) ys.push_back(h->PositionY());
  ASSERT_EQ(ys.size(), 4u);
  EXPECT_FLOAT_EQ(ys[1], ys[0]);
  EXPECT_FLOAT_EQ(ys[2], ys[0]);
  EXPECT_NEAR(ys[3] - ys[0], 4.0f * 0.5f, 1e-4);
}

TEST_F(ChordTest, NoteReachesTheTargetLineOneTravelTimeAfterItsTime) {
  StartAndCountDown();
  ASSERT_TRUE(RunUntil([&] { return !controller->lsObjectMove.empty(); }, 2));
  ObjectMove* n = controller->lsObjectMove[0].get();
  // How far the clock had passed the note's time when the frame released it. A note let go 0.01 s
  // late starts at 4.5 - 4 * 0.01 = 4.46 instead of at the top, so lateness does not carry on to
  // the target line.
  const double late = controller->ChartTime() - 0.5;
  EXPECT_GE(late, 0.0);
  EXPECT_NEAR(n->PositionY(), 4.5f - 4.0f * float(late), 1e-4) << "released where it would be by now";
  EXPECT_FLOAT_EQ(n->speedReal, content::kNoteSpeedMoveDefault);
  EXPECT_NEAR(n->ArrivalTime(), 0.5 + content::TravelSeconds(1.0), 1e-6);
  ASSERT_TRUE(RunUntil([&] { return n->PositionY() <= -3.5f + 1e-4f; }, 3));
  // The path from 4.5 down to -3.5 is 8 units, at 4 units a second two seconds. The frame loop can
  // notice the arrival up to a frame late, which PositionAt below does not suffer from.
  EXPECT_NEAR(controller->ChartTime() - 0.5, content::TravelSeconds(1.0), kDt + 1e-4);
  EXPECT_NEAR(n->PositionAt(0.5 + content::TravelSeconds(1.0)), -3.5f, 1e-4) << "on the line at its time exactly";
}

TEST_F(EmptySectionsTest, AChartOfEmptySectionsIsOverInItsFirstFrame) {
  StartAndCountDown();
  // One frame has to carry the spawner through all three sections; a spawner that took one section
  // a frame would still be enabled here.
  Frames(1);
  EXPECT_FALSE(controller->enable);
  EXPECT_TRUE(controller->lsObjectMoveAll.empty());
}

TEST_F(LaneCodeTest, LaneCodesPickLaneAndSideAsTheSectionSays) {
  StartAndCountDown();
  Frames(20);
  struct Expect {
    int type;
    bool ishit;
  };
  // 6 in an opponent section: the player's lane 2. 1: the opponent's. -1: an automatic move of lane 1.
  // -6: an automatic move of lane 2 (-6 + 4). 5 in a player section: the opponent's lane 1. 3: the player's.
  const Expect expected[] = {{2, true}, {1, false}, {-1, false}, {-2, false}, {1, false}, {3, true}};
  ASSERT_EQ(controller->lsObjectMoveAll.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE("note " + std::to_string(i));
    const ObjectMove* n = controller->lsObjectMoveAll[i].get();
    EXPECT_EQ(n->type, expected[i].type);
    EXPECT_EQ(n->ishit, expected[i].ishit);
    // Automatic moves carry their lane as a negative type, so the sign is dropped before the
    // lane's start position is looked up: -2 uses entry 2.
    EXPECT_FLOAT_EQ(n->transform().position().x, controller->posStart[size_t(std::abs(expected[i].type))].x);
  }
  // This list holds the notes the player has to hit, the two marked ishit, while lsObjectMoveAll
  // holds all six.
  ASSERT_EQ(controller->lsObjectMove.size(), 2u);
  EXPECT_EQ(controller->lsObjectMove[0]->type, 2);
  EXPECT_EQ(controller->lsObjectMove[1]->type, 3);
}

// A play field wired without its note template plays a game with no notes: that is said once, naming the
// missing piece, however many notes the chart has.
TEST_F(SpawnTest, AMissingNoteTemplateIsAnErrorLoggedOnceNamingIt) {
  // Its builder adds nothing, so an object can be made from it but has no ObjectMove to find.
  engine::Prefab bare{"Bare", [](engine::Object&) {}};
  struct Case {
    const char* what;
    const engine::Prefab* noteTemplate;
    const char* says;
  };
  const Case cases[] = {
      {"no template", nullptr, "no note template (noteTemplate is unset)"},
      {"a template without a note on it", &bare, "the note template 'Bare' has no ObjectMove on its root"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh capture for each case, so the count of one covers its own game and not the errors of
    // the case before.
    LogCapture log;
    controller->noteTemplate = c.noteTemplate;
    StartAndCountDown();
    Seconds(3);
    EXPECT_TRUE(controller->lsObjectMoveAll.empty());
    EXPECT_EQ(released(), 4u) << "the chart went by";
    int errors = 0;
    for (const auto& line : log.lines) {
      if (line.level == engine::log::Level::Error && line.text.find(c.says) != std::string::npos) ++errors;
    }
    EXPECT_EQ(errors, 1) << ::testing::PrintToString(log.Texts());
  }
}

TEST_F(SpawnTest, APauseOfTenSecondsReleasesTheNextNoteAtTheSameChartTime) {
  float clockAtRelease[2] = {};
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "without pause" : "with pause");
    StartAndCountDown();
    Frames(10);
    if (run == 1) {
      // What the pause button and the pause popup do.
      Context::Current().isPlaying = false;
      engine::Time::Current().timeScale = 0;
      // Frames keep running through the pause, so a clock that counted them would be ten seconds
      // ahead at the release.
      Seconds(10);
      engine::Time::Current().timeScale = 1;
      Context::Current().isPlaying = true;
    }
    // lsObjectMoveAll still holds the first run's pooled notes in the second run, so not being
    // empty proves nothing there; LiveNotes is what waits for a new release.
    ASSERT_TRUE(RunUntil([&] { return !controller->lsObjectMoveAll.empty() && LiveNotes() > 0; }, 2));
    clockAtRelease[run] = controller->time;
    EXPECT_EQ(controller->index2, 1);
    EventGlobalManager::Instance()->OnEndPlay.Dispatch(false);
    EXPECT_EQ(LiveNotes(), 0);
  }
  EXPECT_FLOAT_EQ(clockAtRelease[1], clockAtRelease[0]);
}

TEST_F(SpawnTest, PooledNotesAreKeptOnceAndAGameStartsAfresh) {
  StartAndCountDown();
  ASSERT_TRUE(RunUntil([&] { return controller->lsObjectMove.size() == 4; }, 3));
  // Ending the game takes the notes out of play and empties the list of notes to hit, but the
  // objects stay in lsObjectMoveAll for the next game.
  EventGlobalManager::Instance()->OnEndPlay.Dispatch(false);
  EXPECT_EQ(LiveNotes(), 0);
  EXPECT_TRUE(controller->lsObjectMove.empty());
  StartAndCountDown();
  EXPECT_EQ(controller->index, 0);
  EXPECT_EQ(controller->index2, 0);
  ASSERT_TRUE(RunUntil([&] { return controller->lsObjectMove.size() == 4; }, 3));
  EXPECT_EQ(controller->lsObjectMoveAll.size(), 4u) << "the second game reuses the four pooled notes";
}

namespace {

class StoryTest : public GameplayTest {
 protected:
  // Week 1 holds songs 1 to 3 with 100, 120 and 80 player notes, 300 in all. Song 0 belongs to the
  // other week, so its 4 notes would show up as 304 if weeks were mixed.
  static content::Catalogue Week() {
    content::Catalogue c;
    c.Characters = Characters(2);
    c.Songs.push_back(MakeSong(0, PlayerTaps(4)));
    c.Songs.push_back(MakeSong(1, PlayerTaps(100), KEZ_Character(0)));
    c.Songs.push_back(MakeSong(2, PlayerTaps(120), KEZ_Character(1)));
    c.Songs.push_back(MakeSong(3, PlayerTaps(80), KEZ_Character(1)));
    // Opponent notes and automatic moves do not count.
    c.Songs[3].Datas[1].SongData.song.notes.push_back(Section(false, {Note(40, 0), Note(41, -2), Note(42, 1)}));
    WeekConfig w0;
    w0.ListSongs = {KEZ_Song(0)};
    WeekConfig w1;
    w1.ID = KEZ_Week(1);
    w1.ListSongs = {KEZ_Song(1), KEZ_Song(2), KEZ_Song(3)};
    c.Weeks = {w0, w1};
    return c;
  }
  StoryTest() : GameplayTest(Week()) {}
};

}  // namespace

TEST_F(StoryTest, MaxMoveCountsThePlayerNotesOfTheWholeWeekInStoryMode) {
  Context::Current().modePlay = MODE_PLAY::STORY_MODE;
  Context::Current().selectedWeek = KEZ_Week(1);
  Context::Current().selectedSong = KEZ_Song(1);
  Context::Current().selectedDiff = Difficult::NORMAL;
  StartPlay();
  EXPECT_EQ(field->maxMove, 300);
  EXPECT_EQ(controller->weekConfig, config->GetWeek(KEZ_Week(1)));

  // The first game is ended before the mode and song change, so the second count is made by a new
  // start.
  EventGlobalManager::Instance()->OnEndPlay.Dispatch(false);
  Context::Current().modePlay = MODE_PLAY::FREE_PLAY;
  Context::Current().selectedSong = KEZ_Song(2);
  StartPlay();
  EXPECT_EQ(field->maxMove, 120) << "free play counts its one song";
}
