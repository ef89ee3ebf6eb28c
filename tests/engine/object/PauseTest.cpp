#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/EngineTestFixture.h"
#include "engine/object/Pause.h"
#include "engine/object/Time.h"

using namespace engine;

namespace {

class PauseTest : public EngineTest {
 protected:
  // Whether game time moves over a few frames, checked against the scale the run reports.
  bool GameTimeRuns() {
    const double before = Time::Current().time;
    Frames(3);
    const bool runs = Time::Current().time > before;
    EXPECT_EQ(Time::Current().timeScale, runs ? 1.0f : 0.0f) << "the scale says what the clock does";
    return runs;
  }
};

// Two owners (the pause menu and the background) in each order they can come and go: game time moves only
// once neither holds its request.
TEST_F(PauseTest, GameTimeStandsStillWhileAnyOwnerHoldsARequest) {
  struct Step {
    const char* what;
    int owner;  // 0 or 1
    bool hold;  // false: release
    bool runsAfter;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"nested: the menu outlasts the background",
       {{"menu", 0, true, false}, {"away", 1, true, false}, {"back", 1, false, false}, {"resume", 0, false, true}}},
      {"overlapping: the menu goes while away",
       {{"menu", 0, true, false}, {"away", 1, true, false}, {"resume", 0, false, false}, {"back", 1, false, true}}},
      {"one after the other",
       {{"away", 1, true, false}, {"back", 1, false, true}, {"menu", 0, true, false}, {"resume", 0, false, true}}},
      {"a second release and a second hold change nothing",
       {{"menu", 0, true, false},
        {"menu again", 0, true, false},
        {"away", 1, true, false},
        {"back", 1, false, false},
        {"back again", 1, false, false},
        {"resume", 0, false, true},
        {"resume again", 0, false, true}}},
  };
  const char* names[2] = {"pause menu", "background"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PauseRequest requests[2];
    for (const Step& s : c.steps) {
      SCOPED_TRACE(s.what);
      PauseRequest& mine = requests[s.owner];
      if (s.hold && !mine.held()) mine = PauseRequest(names[s.owner]);
      if (!s.hold) mine.Release();
      EXPECT_EQ(GameTimeRuns(), s.runsAfter);
      EXPECT_EQ(engine.pauses().paused(), !s.runsAfter);
    }
    EXPECT_EQ(engine.pauses().count(), 0u);
  }
}

TEST_F(PauseTest, ARequestGoesWithItsHolderAndMovesWithIt) {
  {
    PauseRequest menu("pause menu");
    PauseRequest away("background");
    EXPECT_EQ(engine.pauses().owners(), (std::vector<std::string>{"pause menu", "background"}));
    // Moved into another holder it is still one request, and the moved-from one holds nothing.
    PauseRequest taken(std::move(menu));
    EXPECT_FALSE(menu.held());  // NOLINT(bugprone-use-after-move): a moved-from request is defined to be empty
    EXPECT_TRUE(taken.held());
    EXPECT_EQ(engine.pauses().count(), 2u);
    menu.Release();  // releasing the empty one lets nobody's request go
    EXPECT_EQ(engine.pauses().count(), 2u);
    // A new request put over a held one replaces it without letting the game run in between.
    away = PauseRequest("background, again");
    EXPECT_EQ(engine.pauses().owners(), (std::vector<std::string>{"pause menu", "background, again"}));
    EXPECT_FALSE(GameTimeRuns());
  }
  EXPECT_TRUE(GameTimeRuns()) << "destroyed holders let go";
}

// The engine a request was held in ends first: the request is let go with it, and nothing reaches the next run.
TEST(PauseRequestTest, ARequestOutlivingItsRunHoldsNothingAfterIt) {
  PauseRequest kept;
  {
    Engine run;
    kept = PauseRequest("kept");
    EXPECT_EQ(Time::Current().timeScale, 0.0f);
  }
  EXPECT_FALSE(kept.held());
  kept.Release();  // touches no engine
  Engine next;
  EXPECT_EQ(Time::Current().timeScale, 1.0f);
  EXPECT_FALSE(next.pauses().paused());
}

}  // namespace
