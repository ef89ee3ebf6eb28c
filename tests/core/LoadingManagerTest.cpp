/*
 * Steps LoadingManager through whole scene loads and checks the order and game time of each stage,
 * then checks the event relays. The scene builder, relay listeners, collection hook, action and
 * overlay watcher all append to one Steps log, so a single comparison shows the whole sequence. A
 * load sends the start relay at once, waits, builds the scene, collects, sends the finish relay,
 * runs the registered action and hides the overlay last. The overlay must be active before
 * RunUntilOverlayHidden, or no frame is run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CoreTestFixture.h"
#include "core/EventGlobalManager.h"
#include "core/LoadingManager.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneManager.h"

namespace {

// Records each step of a load with the game time it happened at.
struct Steps {
  // names[i] and times[i] describe the same step; Add is what keeps the two vectors in line.
  std::vector<std::string> names;
  std::vector<double> times;
  void Add(std::string name) {
    names.push_back(std::move(name));
    times.push_back(engine::Time::Current().time);
  }
  // Gives the time of the first step with that name, or -1 if it was never recorded.
  [[nodiscard]] double TimeOf(const std::string& name) const {
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) return times[i];
    }
    return -1;
  }
};

class LoadingManagerTest : public CoreTest {
 protected:
  engine::SceneManager scenes{engine};
  Steps steps;
  LoadingManager* loader = nullptr;
  engine::Object* overlay = nullptr;

  LoadingManagerTest() {
    // The order of these calls sets the scene index: Splash gets 0 and Gameplay 1, as in
    // SCENE_INDEX.
    scenes.AddToBuildList({"Splash", {}, 1});
    scenes.AddToBuildList({"Gameplay", [this](engine::Scene&) { steps.Add("scene built"); }, 3});
    scenes.LoadScene(0);
    auto* relays = EventGlobalManager::Instance();
    relays->OnStartLoadScene.AddListener(this, std::function<void()>([this] { steps.Add("start relay"); }));
    relays->OnFinishLoadScene.AddListener(this, std::function<void()>([this] { steps.Add("finish relay"); }));
    loader = LoadingManager::Instance();
    loader->collectUnused = [this] { steps.Add("collect"); };
    overlay = engine::Object::Create("LoadingUI");
    // The load under test replaces the Splash scene, and the overlay has to survive that to be
    // hidden at the end.
    engine::DontDestroyOnLoad(overlay);
    loader->loading = overlay;
  }

  // Runs frames until the overlay is hidden (bounded); records when.
  void RunUntilOverlayHidden(int maxFrames = 200) {
    // At 1/60 s a frame the bound is about 3.3 s. If it is reached, no "overlay hidden" step is
    // added and a comparison of the steps fails.
    for (int i = 0; i < maxFrames && overlay->activeSelf(); ++i) {
      Frames(1);
      if (!overlay->activeSelf()) steps.Add("overlay hidden");
    }
  }
};

}  // namespace

TEST_F(LoadingManagerTest, LoadRoutineRunsItsStepsInOrderAndOnTime) {
  overlay->SetActive(true);
  loader->LoadScene(SCENE_INDEX::Gameplay, [this] { steps.Add("action"); });
  // Dispatched at once, before the 0.25 s wait.
  ASSERT_EQ(steps.names, std::vector<std::string>{"start relay"});

  // Nothing is loaded before 0.25 s of game time.
  while (engine::Time::Current().time + 1e-9 < 0.25) {
    Frames(1);
    // The 1e-9 in the loop condition absorbs rounding when fifteen frames of 1/60 s add up to just
    // under 0.25. Even after the frame that reaches 0.25 s the scene is not there yet.
    ASSERT_EQ(engine.GetSceneByIndex(1), nullptr) << "at " << engine::Time::Current().time;
  }
  EXPECT_EQ(engine::Application::Current().backgroundLoadingPriority, engine::ThreadPriority::Low);
  RunUntilOverlayHidden();
  EXPECT_EQ(steps.names, (std::vector<std::string>{"start relay", "scene built", "collect", "finish relay", "action",
                                                   "overlay hidden"}));
  ASSERT_NE(engine.GetSceneByIndex(1), nullptr);
  // The load replaces the old scene instead of adding to it.
  EXPECT_EQ(engine.GetSceneByIndex(0), nullptr);
  // The overlay hides on the first frame at least 0.05 s after the action, not before.
  const double sinceAction = steps.TimeOf("overlay hidden") - steps.TimeOf("action");
  EXPECT_GE(sinceAction + 1e-6, 0.05);
  // 0.05 s is three frames of 1/60 s, so the overlay may stay for one frame more at most.
  EXPECT_LT(sinceAction, 0.05 + kDt);
}

TEST_F(LoadingManagerTest, RegisteredActionRunsOncePerLoadAndAgainWithoutANewOne) {
  int shown = 0;
  loader->LoadScene(SCENE_INDEX::Gameplay, [&] { ++shown; });
  RunUntilOverlayHidden();
  // Half a second more, to show that the action does not run again after the load is over.
  Frames(30);
  EXPECT_EQ(shown, 1);

  // The previous load hid the overlay; without this line RunUntilOverlayHidden would return before
  // a single frame had run.
  overlay->SetActive(true);
  // With no action given the registered one stays in place, so shown goes from 1 to 2.
  loader->LoadScene(SCENE_INDEX::Gameplay);
  RunUntilOverlayHidden();
  EXPECT_EQ(shown, 2);

  // overrideNullAction with no action clears the registered one.
  overlay->SetActive(true);
  loader->LoadScene(SCENE_INDEX::Gameplay, {}, /*overrideNullAction=*/true);
  RunUntilOverlayHidden();
  EXPECT_EQ(shown, 2);
  EXPECT_FALSE(overlay->activeSelf());

  // A later action replaces the earlier one.
  int other = 0;
  overlay->SetActive(true);
  loader->LoadScene(SCENE_INDEX::Gameplay, [&] { ++other; });
  RunUntilOverlayHidden();
  EXPECT_EQ(other, 1);
  EXPECT_EQ(shown, 2);
}

TEST_F(LoadingManagerTest, WithoutAnOverlayItAsksThePanelManagerAndSaysOnceThatThereIsNone) {
  // Both sources of an overlay are taken away: the loader's own reference here and the panel hook
  // on the next line.
  loader->loading.Reset();
  StartupPanels::Current().loadingUI = nullptr;
  loader->LoadScene(SCENE_INDEX::Gameplay);
  // A fixed number of frames, since nothing will hide the fixture's overlay in this test.
  Frames(60);
  loader->LoadScene(SCENE_INDEX::Gameplay);
  Frames(60);
  // Two loads leave one message, and the scene check below shows that a load still completes
  // without an overlay.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("GUIManager.LoadingUI"), std::string::npos) << errors[0];
  EXPECT_NE(engine.GetSceneByIndex(1), nullptr);
}

TEST_F(LoadingManagerTest, OverlayComesFromThePanelManagerWhenItIsRegistered) {
  loader->loading.Reset();
  StartupPanels::Current().loadingUI = [this] { return overlay; };
  loader->LoadScene(SCENE_INDEX::Gameplay);
  RunUntilOverlayHidden();
  // The hook captures this fixture, so it is cleared before the test ends.
  StartupPanels::Current().loadingUI = nullptr;
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_TRUE(errors.empty());
}

namespace {

struct Listener {
  // Shared by all listeners of a test, so the order of calls between them can be seen too.
  std::vector<std::string>* calls;
  std::string name;
  void OnEnd(bool isPause) { calls->push_back(name + (isPause ? ":pause" : ":stop")); }
  void OnBonus(int32_t lane) { calls->push_back(name + ":lane" + std::to_string(lane)); }
  void OnLevel(Setting s) { calls->push_back(name + (s == Setting::MUSIC ? ":music" : ":sound")); }
  void OnGold() { calls->push_back(name + ":gold"); }
};

}  // namespace

TEST_F(CoreTest, RelaysCallListenersInOrderOnceEachWithThePayload) {
  auto* relays = EventGlobalManager::Instance();
  std::vector<std::string> calls;
  Listener a{&calls, "a"}, b{&calls, "b"};
  // b is added before a, so the expected "b:pause", "a:pause" can only come from the order of
  // registration, not of names.
  relays->OnEndPlay.AddListener(&b, &Listener::OnEnd);
  relays->OnEndPlay.AddListener(&a, &Listener::OnEnd);
  relays->OnEndPlay.AddListener(&b, &Listener::OnEnd);  // already there: no second call
  relays->OnStartEffectBonus.AddListener(&a, &Listener::OnBonus);
  relays->OnUpdateSoundMusic.AddListener(&a, &Listener::OnLevel);
  relays->OnUpdateGold.AddListener(&a, &Listener::OnGold);
  relays->OnUpdateGold.AddListener(&b, &Listener::OnGold);

  relays->OnEndPlay.Dispatch(true);
  relays->OnStartEffectBonus.Dispatch(3);
  relays->OnUpdateSoundMusic.Dispatch(Setting::SOUND);
  relays->OnUpdateGold.Dispatch();
  // One removal silences b completely, although it was added twice: the last dispatch yields only
  // "a:stop".
  relays->OnEndPlay.RemoveListener(&b, &Listener::OnEnd);
  relays->OnEndPlay.Dispatch(false);
  // Relays do not leak into each other.
  relays->OnUpdateLife.Dispatch();

  // OnUpdateLife has no listener here, so its dispatch must leave no entry after "a:stop".
  EXPECT_EQ(calls, (std::vector<std::string>{"b:pause", "a:pause", "a:lane3", "a:sound", "a:gold", "b:gold",
                                              "a:stop"}));
}
