// The signed timing error each hit reports, and scroll speed: it moves notes on screen, never their judgement.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gameplay/GameplayFixture.h"
#include "core/GameManager.h"
#include "screens/PlayScreen.h"

using namespace gameplay_test;

namespace {

// A field that also keeps the timing error of each hit, in order.
class TimingField : public RecordingField {
 public:
  std::vector<float> errorsMs;
  void OnHitTiming(float errorMs) override { errorsMs.push_back(errorMs); }
};

class FeedbackTest : public GameplayTest {
 protected:
  TimingField* timing = nullptr;
  FeedbackTest() {
    Context::Current().isPlaying = true;
    timing = engine::Object::Create("TimingField")->AddComponent<TimingField>();
  }
};

}  // namespace

TEST_F(FeedbackTest, AGoodHitIsEarlyAtTheTopOfTheWindowAndLateAtItsBottom) {
  // The GOOD band runs from the top of the tap window to the perfect band, and from under the perfect band to
  // the window's bottom; the target line (-3.5) lies inside the perfect band.
  struct Case {
    float y;
    int score;
    bool early;
  };
  const Case cases[] = {
      {-2.55f, 250, true},  {-3.29f, 250, true},  {-3.31f, 500, true},
      {-3.6f, 500, false},  {-3.61f, 250, false}, {-4.39f, 250, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("note at y " + std::to_string(c.y));
    timing->calls.clear();
    timing->errorsMs.clear();
    ObjectMove* n = PlaceNote(0, c.y);
    controller->OnTouchDown(0);
    controller->OnTouchUp(0);
    ASSERT_EQ(timing->Values("score"), std::vector<int>{c.score});
    ASSERT_EQ(timing->errorsMs.size(), 1u) << "one error per hit, before its score";
    const float error = timing->errorsMs[0];
    EXPECT_EQ(error < 0, c.early) << error;
    // The distance from the line over the note's speed (4 units a second at speed 1).
    EXPECT_NEAR(error, -(c.y + 3.5f) / 4.0f * 1000.0f, 0.5f);
    EXPECT_STREQ(PlayScreen::TimingWord(error), c.early ? "EARLY" : "LATE");
    SimplePool::Despawn(&n->object());
  }
}

TEST_F(FeedbackTest, AMissAndAHoldTickReportNoTimingError) {
  ObjectMove* hold = PlaceNote(1, -3.45f, 1.0f);
  controller->OnTouchDown(1);
  Seconds(0.35);
  controller->OnTouchUp(1);
  EXPECT_GE(timing->Count("score"), 3) << "the head and its ticks";
  EXPECT_EQ(timing->errorsMs.size(), 1u) << "the head only";
  PlaceNote(2, -4.45f);
  Frames(3);
  EXPECT_EQ(timing->Count("miss"), 1);
  EXPECT_EQ(timing->errorsMs.size(), 1u);
  (void)hold;
}

namespace {

// A chart of 24 taps; the same presses, timed on the chart clock, at every scroll speed.
class ScrollTest : public GameplayTest {
 protected:
  TimingField* timing = nullptr;
  ScrollTest() : GameplayTest(Catalogue()) { timing = engine::Object::Create("TimingField")->AddComponent<TimingField>(); }

  static content::Catalogue Catalogue() {
    content::Catalogue c = DefaultCatalogue();
    c.Songs[0] = MakeSong(0, PlayerTaps(24));
    return c;
  }

  struct Outcome {
    std::vector<int> scores;
    std::vector<float> errors;
    int misses = 0;
    // The ninth note (due at chart time 4.5) when it is first seen: on screen and on its path.
    float firstScreenY = 0, firstChartY = 0, firstSeenAt = -1;
  };

  Outcome Play(float scroll) {
    // The controller reads the saved setting when the game starts.
    GameManager* game = GameManager::Instance();
    if (!game) {
      ADD_FAILURE() << "no game manager";
      return {};
    }
    if (!game->Data) game->Data = std::make_unique<GameData>();
    game->Data->ScrollSpeed = scroll;
    StartAndCountDown();
    // Press k comes this far from its note's arrival (s): early and late GOODs, PERFECTs, and some notes
    // pressed too late to hit, which are missed.
    const double offsets[] = {-0.2, -0.09, -0.02, 0.0, 0.03, 0.12, 0.21, 0.3};
    const double travel = content::TravelSeconds(1.0);
    size_t next = 0;
    Outcome out;
    for (int frame = 0; frame < 60 * 12; ++frame) {
      const double now = controller->ChartTime();
      for (const auto& h : controller->lsObjectMove) {
        const ObjectMove* n = h.get();
        if (out.firstSeenAt < 0 && n && std::fabs(n->ArrivalTime() - (2.5 + travel)) < 1e-6) {
          out.firstSeenAt = float(now);
          out.firstScreenY = n->transform().position().y;
          out.firstChartY = n->PositionY();
        }
      }
      while (next < 24) {
        const double arrival = 0.5 + 0.25 * double(next) + travel;
        const double pressAt = arrival + offsets[next % 8];
        if (now < pressAt) break;
        controller->OnTouchDown(int(next % 4));
        controller->OnTouchUp(int(next % 4));
        ++next;
      }
      Frames(1);
    }
    out.scores = timing->Values("score");
    out.errors = timing->errorsMs;
    out.misses = timing->Count("miss");
    return out;
  }
};

}  // namespace

TEST_F(ScrollTest, TheSamePressesGiveTheSameJudgementsAtHalfOneAndThreeTimesTheSpeed) {
  std::vector<Outcome> runs;
  for (float scroll : {1.0f, 0.5f, 3.0f}) {
    SCOPED_TRACE("scroll " + std::to_string(scroll));
    timing->calls.clear();
    timing->errorsMs.clear();
    runs.push_back(Play(scroll));
    const Outcome& r = runs.back();
    EXPECT_EQ(r.scores.size() + size_t(r.misses), 24u) << "every note is judged once";
    // It shows at the top, wherever its path is: a slow scroll releases it earlier, higher on its path.
    ASSERT_GE(r.firstSeenAt, 0);
    EXPECT_NEAR(r.firstScreenY, ObjectMove::ScreenY(r.firstChartY, scroll), 1e-4);
    if (scroll <= 1.0f) {
      EXPECT_NEAR(r.firstScreenY, 4.5f, 4.0f * scroll * kDt + 1e-3) << "from the spawn line";
    }
    if (scroll < 1.0f) {
      EXPECT_LT(r.firstSeenAt, 2.5f) << "released before its own time";
    }
  }
  const Outcome& one = runs[0];
  ASSERT_FALSE(one.scores.empty());
  EXPECT_GT(one.misses, 0) << "the presses were meant to miss some notes";
  EXPECT_GT(runs[2].firstScreenY, 4.5f) << "at 3x it comes down from above the screen";
  EXPECT_NE(std::count(one.scores.begin(), one.scores.end(), 500), 0);
  EXPECT_NE(std::count(one.scores.begin(), one.scores.end(), 250), 0);
  for (size_t i = 1; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].scores, one.scores) << "run " << i;
    EXPECT_EQ(runs[i].misses, one.misses) << "run " << i;
    ASSERT_EQ(runs[i].errors.size(), one.errors.size());
    for (size_t k = 0; k < one.errors.size(); ++k) EXPECT_FLOAT_EQ(runs[i].errors[k], one.errors[k]) << k;
  }
}

TEST(ScrollSpeed, ScreenPositionsStretchAwayFromTheTargetLine) {
  struct Case {
    float chartY, scroll, screenY;
  };
  const Case cases[] = {
      {4.5f, 1.0f, 4.5f},   {4.5f, 0.5f, 0.5f},  {4.5f, 3.0f, 20.5f},
      {-3.5f, 3.0f, -3.5f}, {-3.5f, 0.5f, -3.5f}, {-4.0f, 2.0f, -4.5f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(ObjectMove::ScreenY(c.chartY, c.scroll), c.screenY) << c.chartY << " at " << c.scroll;
  }
}
