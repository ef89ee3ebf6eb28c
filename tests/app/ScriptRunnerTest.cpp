/*
 * Checks the script language in three stages: how a partial path picks an object, which lines are
 * refused on loading, and what the steps do to a live canvas. The fixture builds one screen with a
 * gold text and a button whose click changes that text, then steps the runner once before each
 * frame. Clicks, lanes and keys pass through the real input and event systems, so a step can fail
 * for the same reasons a finger would. Failures are compared by their message, which names the
 * script line, quotes it and gives the cause.
 */
#include <gtest/gtest.h>

#include "engine/input/InputTime.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/ScriptRunner.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/CanvasTestFixture.h"
#include "engine/canvas/Text.h"

using app::ScriptRunner;
using engine::Object;

namespace {

// The query's names must occur in the path in the same order, with gaps allowed, and the last must
// be the path's own last name. Row0/btnPlay therefore finds a button inside groupUnlock, while
// MainScreen does not match its child txtGold. Empty names, as from a double slash, are skipped.
TEST(ScriptPath, PartialPathsMatchNamesInOrderEndingAtTheObject) {
  struct Case {
    const char* query;
    const char* path;
    bool match;
  } cases[] = {
      {"MainScreen/txtGold", "Root/LayerScreen/MainScreen/txtGold", true},
      {"txtGold", "Root/LayerScreen/MainScreen/txtGold", true},
      {"Row0/btnPlay", "Root/FreePlayScreen/itemScrollView/Content/Row0/groupUnlock/btnPlay", true},
      {"FreePlayScreen/Row0/btnPlay", "Root/FreePlayScreen/Content/Row0/groupUnlock/btnPlay", true},
      {"Row0/btnPlay", "Root/Row1/groupUnlock/btnPlay", false},
      {"btnPlay/Row0", "Root/Row0/groupUnlock/btnPlay", false},            // order matters
      {"MainScreen", "Root/MainScreen/txtGold", false},                    // the last name is the object
      {"Main/txtGold", "Root/MainScreen/txtGold", false},                  // whole names only
      {"btnPlay/btnPlay", "Root/btnPlay", false},                          // each name needs its own place
      {"Row0//btnPlay", "Root/Row0/btnPlay", true},
  };
  for (const Case& c : cases) EXPECT_EQ(ScriptRunner::PathMatches(c.query, c.path), c.match) << c.query << " in " << c.path;
}

// std::regex recurses as it compiles and matches: patterns past these bounds would overflow the stack or run
// out of memory, so they are refused on loading, naming the line; patterns a script really uses still load.
TEST(ScriptLoad, ExpectPatternsAreBoundedInLengthDepthAndRepeats) {
  struct Case {
    std::string pattern;
    const char* why;  // nullptr: loads
  };
  // Most limits are tried on both sides: 32 groups deep loads and 33 does not, a{1000} loads and
  // a{1001} does not. Nested repeats multiply: (a{100}){100}{100} comes to 1,000,000 and
  // ((x{999}){999}) to 998,001, so both are refused though each single count is allowed. The
  // pattern of 200000 brackets breaks the length and the depth limit, and the expected message
  // shows that length is reported first.
  const Case cases[] = {
      {"^[0-9]{1,3}(,[0-9]{3})*$", nullptr},
      {"^(Score|Best) : ([0-9]+)$", nullptr},
      {std::string(32, '(') + "a" + std::string(32, ')'), nullptr},
      {"a{1000}", nullptr},
      {"[(((((((((((((((((((((((((((((((((((]", nullptr},  // brackets in a set open no group
      {std::string(33, '(') + "a" + std::string(33, ')'), "nests groups more than 32 deep"},
      {std::string(100000, '(') + std::string(100000, ')'), "the pattern has 200000 characters"},
      {std::string(1001, 'x'), "the pattern has 1001 characters"},
      {"a{1001}", "a counted repeat in the pattern goes above 1000"},
      {"(a{100}){100}{100}", "the pattern repeats too much"},
      {"((x{999}){999})", "the pattern repeats too much"},
  };
  for (const Case& c : cases) {
    // Cut to 60 characters so the huge patterns do not flood the test output.
    SCOPED_TRACE(c.pattern.substr(0, 60));
    ScriptRunner runner;
    // The pattern sits on the second line, so the message must begin with script:2.
    const bool loaded = runner.LoadText("wait 1\nexpect txtGold text " + c.pattern + "\n");
    if (!c.why) {
      EXPECT_TRUE(loaded) << runner.message();
      continue;
    }
    EXPECT_FALSE(loaded);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(runner.message().rfind("script:2: `expect txtGold text ", 0), 0u) << runner.message();
    EXPECT_NE(runner.message().find(c.why), std::string::npos) << runner.message();
    EXPECT_LT(runner.message().size(), 400u) << "a long line is quoted by its start";
  }
}

TEST(ScriptLoad, BadLinesAreRejectedBeforeAnythingRunsNamingTheLine) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"wait 1\njump 3\n", "script:2: `jump 3`: unknown step 'jump'"},
      {"# comment\n\nwait soon\n", "script:3: `wait soon`: 'soon' is not a number of seconds"},
      {"wait -1\n", "script:1: `wait -1`: '-1' is not a number of seconds"},
      {"press 4\n", "script:1: `press 4`: '4' is no lane"},
      {"press 1 soon\n", "script:1: `press 1 soon`: 'soon' is not a time in seconds after the last frame"},
      {"release left -0.01\n", "script:1: `release left -0.01`: '-0.01' is not a time in seconds"},
      {"key Sneeze\n", "script:1: `key Sneeze`: 'Sneeze' is no key name"},
      {"expect txtGold value 5\n", "script:1: `expect txtGold value 5`: write it as `expect PATH text REGEX`"},
      {"expect txtGold text ([0-9]\n", "script:1: `expect txtGold text ([0-9]`: '([0-9]' is not a valid regular expression"},
      {"click\n", "script:1: `click`: needs an object path"},
  };
  for (const Case& c : cases) {
    ScriptRunner runner;
    EXPECT_FALSE(runner.LoadText(c.script));
    EXPECT_TRUE(runner.failed());
    // Only the start is compared, so a message may go on after the listed text.
    EXPECT_EQ(runner.message().rfind(c.message, 0), 0u) << runner.message();
    EXPECT_EQ(runner.stepCount(), 0u);
  }
  // A file that cannot be read is reported through the same message, which has to hold its path.
  ScriptRunner missing;
  EXPECT_FALSE(missing.Load("/nonexistent/run.txt"));
  EXPECT_NE(missing.message().find("/nonexistent/run.txt"), std::string::npos);
}

// Puts its screen under the canvas root, which is why failure messages give paths that begin with
// LayerScreen/MainScreen. The button is 300 by 120 at (0, -200), a place one of the failure cases
// covers on purpose.
class ScriptRun : public CanvasTest {
 protected:
  ScriptRunner runner;
  int clicks = 0;
  engine::Text* txtGold = nullptr;
  engine::Button* btnPlay = nullptr;

  ScriptRun() {
    Object* screen = root->AddChild("MainScreen");
    screen->AddComponent<engine::RectTransform>()->Stretch();
    Object* gold = screen->AddChild("txtGold");
    gold->AddComponent<engine::RectTransform>()->sizeDelta = {400, 80};
    txtGold = gold->AddComponent<engine::Text>();
    txtGold->text = "1200";
    btnPlay = AddButton(screen, "btnPlay", {0, -200}, {300, 120});
    btnPlay->onClick.AddListener(this, std::function<void()>([this] {
      ++clicks;
      txtGold->text = "700";
    }));
  }

  // Steps the script once per frame, as the game run does; returns the frames it took.
  int RunScript(const std::string& text, int maxFrames = 1000) {
    // Not a fatal assertion, because those can only be used in functions that return nothing.
    EXPECT_TRUE(runner.LoadText(text)) << runner.message();
    int frames = 0;
    while (!runner.finished() && frames < maxFrames) {
      runner.Step();
      // Leaving before the frame keeps the count exact: a script that ends on this step costs no
      // further frame, so wait 0.5 takes 30.
      if (runner.finished()) break;
      Frames(1);
      ++frames;
    }
    return frames;
  }
};

TEST_F(ScriptRun, ClickTapsTheButtonAndExpectReadsTheText) {
  RunScript("expect MainScreen/txtGold text ^1200$\nclick btnPlay\nexpect txtGold text 700\n");
  EXPECT_FALSE(runner.failed()) << runner.message();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(btnPlay->isPressed()) << "the finger lifted again";
}

TEST_F(ScriptRun, WaitCountsRealTimeEvenWhilePaused) {
  // At time scale 0 a wait on game time would never end and the count would reach the limit of
  // 1000 frames. The 30 frames of 1/60 s make up the half second of real time.
  engine::Time::Current().timeScale = 0;
  int frames = RunScript("wait 0.5\n");
  EXPECT_EQ(frames, 30);
  engine::Time::Current().timeScale = 1;
}

TEST_F(ScriptRun, LanesAndKeysGoThroughTheInputSystem) {
  // Lane 2 is pressed as up and released as 2, so both spellings must reach the same button.
  events.SetLaneButton(2, btnPlay);
  int presses = 0;
  btnPlay->onPress.AddListener(&presses, std::function<void()>([&presses] { ++presses; }));
  int pauses = 0;
  input.onPause.AddListener(&pauses, std::function<void()>([&pauses] { ++pauses; }));
  RunScript("press up\nwait 0.1\nrelease 2\nkey Escape\n");
  EXPECT_FALSE(runner.failed()) << runner.message();
  EXPECT_EQ(presses, 1);
  // The script may finish without running a frame after its last step, so one more passes before
  // the release and the pause are checked.
  Frames(1);
  EXPECT_FALSE(btnPlay->isPressed());
  EXPECT_EQ(pauses, 1);
}

TEST_F(ScriptRun, APressWithATimeIsDeliveredInTheFrameThatReachesItAndTimedThere) {
  events.SetLaneButton(1, btnPlay);
  std::vector<std::pair<int64_t, double>> presses;  // frame, input time
  // Notes both the frame that delivered the event and the time the event carries, since the two
  // are meant to differ.
  btnPlay->onPress.AddListener(&presses, std::function<void()>([&presses] {
    presses.push_back({engine::Time::Current().frameCount, engine::InputTime::Current()});
  }));
  btnPlay->onRelease.AddListener(&presses, std::function<void()>([&presses] {
    presses.push_back({engine::Time::Current().frameCount, engine::InputTime::Current()});
  }));
  // Moves the clock off zero, so a time counted from the start of the run instead of from the last
  // frame would show up.
  Frames(3);
  const double start = engine::Time::Current().unscaledTime;
  const int64_t frame = engine::Time::Current().frameCount;
  // 5 ms into the next frame, and a release 2.5 frames later.
  RunScript("press down 0.005\nrelease down 0.0466\n");
  EXPECT_FALSE(runner.failed()) << runner.message();
  Frames(4);
  ASSERT_EQ(presses.size(), 2u);
  EXPECT_EQ(presses[0].first, frame + 1);
  EXPECT_NEAR(presses[0].second, start + 0.005, 1e-9);
  EXPECT_EQ(presses[1].first, frame + 3) << "a later time waits for the frame that reaches it";
  EXPECT_NEAR(presses[1].second, start + 0.0466, 1e-9);
}

struct FailCase {
  // Does two jobs: it selects the set-up in the test body and becomes the suffix of the test's
  // name, so it must be unique and hold only letters, digits or underscores.
  const char* name;
  const char* script;
  // The whole message, compared exactly, unlike the prefixes in the loading tests.
  const char* message;
};

class ScriptFailure : public ScriptRun, public ::testing::WithParamInterface<FailCase> {};

// A name without a branch here runs on the fixture as it stands, because its script alone is
// enough to fail.
TEST_P(ScriptFailure, FailedStepStopsTheRunNamingTheStepAndWhy) {
  const FailCase& c = GetParam();
  if (std::string(c.name) == "covered") {
    // Centred on the button and larger than it, so the image takes the tap in its place.
    AddImage(root, "PopupPause", {0, -200}, {600, 600});
  } else if (std::string(c.name) == "notInteractable") {
    btnPlay->interactable = false;
  } else if (std::string(c.name) == "groupOff") {
    // The group sits on the parent screen, yet the message is the same as for the button's own
    // flag.
    btnPlay->object().parent()->AddComponent<engine::CanvasGroup>()->interactable = false;
  } else if (std::string(c.name) == "hidden") {
    btnPlay->object().SetActive(false);
  }
  RunScript(c.script);
  EXPECT_TRUE(runner.failed());
  EXPECT_EQ(runner.message(), c.message);
  // Several scripts follow the failing step with a valid click on btnPlay, which would raise the
  // count if the run went on.
  EXPECT_EQ(clicks, 0) << "nothing after the failed step runs";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptFailure,
    ::testing::Values(
        FailCase{"missing", "wait 0\nclick MainScreen/btnNope\nclick btnPlay\n",
                 "script:2: `click MainScreen/btnNope`: no active object matches 'MainScreen/btnNope'"},
        FailCase{"hidden", "click btnPlay\n", "script:1: `click btnPlay`: no active object matches 'btnPlay'"},
        FailCase{"notButton", "click txtGold\nclick btnPlay\n",
                 "script:1: `click txtGold`: 'LayerScreen/MainScreen/txtGold' is not a button"},
        FailCase{"notInteractable", "click btnPlay\n",
                 "script:1: `click btnPlay`: the button 'LayerScreen/MainScreen/btnPlay' is not interactable"},
        FailCase{"groupOff", "click btnPlay\n",
                 "script:1: `click btnPlay`: the button 'LayerScreen/MainScreen/btnPlay' is not interactable"},
        FailCase{"covered", "click btnPlay\n",
                 "script:1: `click btnPlay`: 'LayerScreen/PopupPause' lies on top of 'LayerScreen/MainScreen/btnPlay'"},
        FailCase{"textMismatch", "expect txtGold text ^7\nclick btnPlay\n",
                 "script:1: `expect txtGold text ^7`: the text of 'LayerScreen/MainScreen/txtGold' is \"1200\", which "
                 "does not match"},
        FailCase{"noText", "expect btnPlay text x\n",
                 "script:1: `expect btnPlay text x`: 'LayerScreen/MainScreen/btnPlay' has no text"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptRun, WhereSeveralObjectsMatchTheTopDrawnOneWins) {
  // The same row name on the screen and on a popup layered above it.
  Object* popupLayer = Object::Create("LayerPopup");
  // The popup layer is drawn above the screen, so its label wins although the fixture's label was
  // made first.
  popupLayer->AddComponent<engine::Canvas>()->SetLayer(engine::DrawLayer::Popup);
  Object* popup = popupLayer->AddChild("PopupSetting");
  popup->AddComponent<engine::RectTransform>()->Stretch();
  Object* label = popup->AddChild("txtGold");
  label->AddComponent<engine::RectTransform>();
  label->AddComponent<engine::Text>()->text = "popup";
  EXPECT_EQ(ScriptRunner::FindObject("txtGold"), label);
  // Once both canvases share a layer the sorting order decides, and -5 puts the popup underneath.
  popupLayer->GetComponent<engine::Canvas>()->SetLayer(engine::DrawLayer::Screen);
  popupLayer->GetComponent<engine::Canvas>()->SetSortingOrder(-5);
  EXPECT_EQ(ScriptRunner::FindObject("txtGold"), &txtGold->object());
  EXPECT_EQ(ScriptRunner::FindObject("MainScreen/txtGold"), &txtGold->object());
  // A longer path still reaches the lower label, since the top one does not match it.
  EXPECT_EQ(ScriptRunner::FindObject("PopupSetting/txtGold"), label);
}

}  // namespace
