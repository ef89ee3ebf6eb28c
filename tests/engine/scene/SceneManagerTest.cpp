/*
 * Drives a SceneManager through a two-entry build list and checks what loading, async loading,
 * unloading and persistence do to the engine's scenes. The builders make tagged roots, and each
 * Marker writes its Awake and OnDestroy into the fixture's event list through a global pointer, so
 * a test can compare the order of building and tearing down as plain strings. Async loads advance
 * as frames run, so those tests step the engine by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/Engine.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

// Points at the running fixture's list. The fixture's destructor clears it before its members go,
// because events is destroyed ahead of the engine, and a marker torn down with the engine would
// otherwise write to a dead vector.
std::vector<std::string>* g_events = nullptr;

struct Marker : Component {
  std::string tag;
  void Awake() override {
    // The whole scene exists before the first Awake.
    g_events->push_back("awake " + tag + " sees " + std::to_string(object().scene()->rootCount()) + " roots");
  }
  void OnDestroy() override {
    if (g_events) g_events->push_back("destroy " + tag);
  }
};

void MakeRoot(const std::string& name) {
  // The tag is assigned after AddComponent returns, so the Awake lines can carry it just because a
  // load holds Awake back until the builder is done.
  Object::Create(name)->AddComponent<Marker>()->tag = name;
}

class SceneManagerTest : public ::testing::Test {
 protected:
  Engine engine;
  SceneManager scenes{engine};
  std::vector<std::string> events;

  SceneManagerTest() {
    g_events = &events;
    scenes.AddToBuildList({"Splash", [](Scene&) { MakeRoot("A"); MakeRoot("B"); }, 1});
    // The last value is the length of an async load in frames: with 3, progress reads 0.3, 0.6 and
    // 0.9 after the first three.
    scenes.AddToBuildList({"Gameplay", [](Scene&) { MakeRoot("C"); }, 3});
  }
  ~SceneManagerTest() override { g_events = nullptr; }
  void Frame() { engine.RunFrame(1.0f / 60); }
};

}  // namespace

TEST_F(SceneManagerTest, BuildListKeepsOrder) {
  EXPECT_EQ(scenes.sceneCountInBuildSettings(), 2);
  EXPECT_EQ(scenes.GetBuildEntry(0)->name, "Splash");
  EXPECT_EQ(scenes.GetBuildEntry(1)->name, "Gameplay");
  EXPECT_EQ(scenes.GetBuildEntry(2), nullptr);
  EXPECT_EQ(&SceneManager::Current(), &scenes);
}

TEST_F(SceneManagerTest, LoadBuildsTheWholeSceneBeforeAwake) {
  Scene* s = scenes.LoadScene(0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(engine.activeScene(), s);
  EXPECT_EQ(s->buildIndex, 0);
  EXPECT_EQ(events, (std::vector<std::string>{"awake A sees 2 roots", "awake B sees 2 roots"}));
}

TEST_F(SceneManagerTest, AsyncLoadClimbsToNineTenthsHoldsThenCompletes) {
  scenes.LoadScene(0);
  auto op = scenes.LoadSceneAsync(1);
  ASSERT_TRUE(op);
  op->allowSceneActivation = false;
  int completions = 0;
  op->OnCompleted([&] { ++completions; });
  EXPECT_FLOAT_EQ(op->progress(), 0.0f);
  std::vector<float> progress;
  for (int i = 0; i < 6; ++i) {
    Frame();
    progress.push_back(op->progress());
  }
  EXPECT_FLOAT_EQ(progress[0], 0.3f);
  EXPECT_FLOAT_EQ(progress[1], 0.6f);
  // Compared exactly, not nearly: the held value must be 0.9f itself from the third frame to the
  // sixth.
  for (size_t i = 2; i < progress.size(); ++i) EXPECT_EQ(progress[i], 0.9f) << "frame " << i;
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(engine.GetSceneByIndex(1), nullptr);
  EXPECT_EQ(completions, 0);

  op->allowSceneActivation = true;
  Frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(completions, 1);
  ASSERT_NE(op->scene(), nullptr);
  EXPECT_EQ(engine.activeScene(), op->scene());
  // Not additive: the splash scene went, its objects destroyed, before the new one was built.
  EXPECT_EQ(engine.GetSceneByIndex(0), nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"awake A sees 2 roots", "awake B sees 2 roots", "destroy A",
                                              "destroy B", "awake C sees 1 roots"}));
  Frame();
  EXPECT_EQ(completions, 1);
  int late = 0;
  // Registered after completion, so it has to run at once instead of waiting for a frame.
  op->OnCompleted([&] { ++late; });
  EXPECT_EQ(late, 1);
}

TEST_F(SceneManagerTest, PersistentObjectsSurviveAndAdditiveLoadsKeepTheOthers) {
  Scene* splash = scenes.LoadScene(0);
  Object* keeper = Object::Create("Keeper");
  DontDestroyOnLoad(keeper);
  auto op = scenes.LoadSceneAsync(1, /*additive=*/true);
  // Three frames match the entry's 3. Nothing holds activation back here, so the third one
  // finishes the load.
  for (int i = 0; i < 3; ++i) Frame();
  ASSERT_TRUE(op->isDone());
  EXPECT_EQ(engine.GetSceneByIndex(0), splash);
  EXPECT_EQ(engine.activeScene(), splash);
  EXPECT_EQ(engine.loadedScenes().size(), 2u);

  // A plain load drops both open scenes, the earlier Gameplay included, which takes the count from
  // 2 to 1.
  scenes.LoadScene(1);
  EXPECT_EQ(engine.loadedScenes().size(), 1u);
  EXPECT_EQ(engine.persistentScene().Find("Keeper"), keeper);

  scenes.UnloadScene(1);
  EXPECT_TRUE(engine.loadedScenes().empty());
}

TEST_F(SceneManagerTest, LoadsOutsideTheBuildListFailWithoutEffect) {
  EXPECT_EQ(scenes.LoadSceneAsync(5), nullptr);
  EXPECT_EQ(scenes.LoadScene(-1), nullptr);
  EXPECT_TRUE(engine.loadedScenes().empty());
}

TEST_F(SceneManagerTest, UnloadUnusedAssetsRunsEveryHook) {
  int a = 0, b = 0;
  scenes.AddUnloadUnusedHook([&] { ++a; });
  scenes.AddUnloadUnusedHook([&] { ++b; });
  scenes.UnloadUnusedAssets();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
}
