#pragma once
// The build list and scene loading. Loads advance once a frame, at the start of the frame, so a caller sees
// progress, can hold activation back, and is told when the scene is in.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Engine.h"
#include "engine/scene/Scene.h"

namespace engine {

struct SceneDefinition {
  std::string name;
  // Makes the scene's objects; runs inside a construction scope, so Awake/OnEnable follow the whole tree.
  std::function<void(Scene&)> build;
  // Frames spent reading the scene before it can activate (progress climbs to 0.9 over them).
  int loadSteps = 3;
};

class AsyncOperation {
 public:
  // 0 → 0.9 while the scene's data is read; stays at 0.9 while activation is held; 1 once done.
  [[nodiscard]] float progress() const { return progress_; }
  [[nodiscard]] bool isDone() const { return done_; }
  [[nodiscard]] int sceneIndex() const { return index_; }
  // The scene, once it is in.
  [[nodiscard]] Scene* scene() const { return scene_; }
  // While false, the load stops at 0.9 and the scene is not made.
  bool allowSceneActivation = true;
  // Runs once when the load is done (at once if it already is).
  void OnCompleted(std::function<void()> fn);

 private:
  friend class SceneManager;
  int index_ = -1;
  bool additive_ = false;
  int stepsDone_ = 0;
  float progress_ = 0;
  bool done_ = false;
  Scene* scene_ = nullptr;
  std::vector<std::function<void()>> completed_;
};

class SceneManager : public EngineSystem {
 public:
  // Plugs into `engine` and becomes the current scene manager.
  explicit SceneManager(Engine& engine);
  ~SceneManager() override;
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  [[nodiscard]] static SceneManager& Current();
  [[nodiscard]] static SceneManager* TryCurrent();

  // Appends to the build list; returns the scene's build index.
  int AddToBuildList(SceneDefinition definition);
  [[nodiscard]] int sceneCountInBuildSettings() const { return int(buildList_.size()); }
  [[nodiscard]] const SceneDefinition* GetBuildEntry(int index) const;

  // Makes the scene now. Not additive: every loaded scene is unloaded first (the persistent set stays).
  Scene* LoadScene(int index, bool additive = false);
  // Starts a load; nullptr (logged) for an index outside the build list. Loads run one after another.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int index, bool additive = false);
  // Destroys every loaded scene with this index now.
  void UnloadScene(int index);

  // Drops what nothing uses any more (caches of textures, clips, ...): every registered hook runs.
  void AddUnloadUnusedHook(std::function<void()> hook) { unloadHooks_.push_back(std::move(hook)); }
  void UnloadUnusedAssets();

  void PollEvents() override;

 private:
  Scene* Activate(int index, bool additive);

  Engine* engine_;
  std::vector<SceneDefinition> buildList_;
  std::vector<std::shared_ptr<AsyncOperation>> queue_;
  std::vector<std::function<void()>> unloadHooks_;
};

}  // namespace engine
