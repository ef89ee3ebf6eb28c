#pragma once
// Engine: owns scenes and objects and runs the frame loop.
//
// Frame order: platform events → input dispatch → fixed steps → Start of new components → Update →
// routines and delayed calls due → LateUpdate → tweens → render → end-of-frame routines → deferred destruction.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Object.h"
#include "engine/object/Pause.h"
#include "engine/object/RunContext.h"
#include "engine/object/Time.h"
#include "engine/routine/InvokeScheduler.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"

namespace engine {

// A platform part plugged into the frame loop (window and input, renderer, audio device, ...).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void PollEvents() {}
  virtual void DispatchInput() {}
  virtual void Render() {}
  virtual void EndFrame() {}
  // The app went to the background (true) or came back (false); components hear it after the systems.
  virtual void OnApplicationPause(bool paused) { (void)paused; }
};

class Engine {
 public:
  // Becomes the current engine; time starts at 0.
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  [[nodiscard]] static Engine& Current();
  [[nodiscard]] static Engine* TryCurrent();

  // Advances one frame of `dt` real seconds (game time advances dt × timeScale).
  void RunFrame(float dt);

  // Scenes. New objects go to the active scene.
  Scene& CreateScene(std::string name, int buildIndex);
  [[nodiscard]] Scene* activeScene() const { return activeScene_; }
  void SetActiveScene(Scene* scene) { activeScene_ = scene; }
  [[nodiscard]] Scene& persistentScene() { return *persistent_; }
  [[nodiscard]] std::vector<Scene*> loadedScenes() const;
  [[nodiscard]] Scene* GetSceneByIndex(int buildIndex) const;
  // Destroys the scene's objects now (OnDisable/OnDestroy run) and forgets it.
  void UnloadScene(Scene* scene);
  // Moves the root of `object` to the persistent set, which no scene change destroys.
  void DontDestroyOnLoad(Object* object);

  template <class T>
  [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);

  // Platform-level notices, delivered to every component.
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();
  void RequestQuit() { quitRequested_ = true; }
  [[nodiscard]] bool quitRequested() const { return quitRequested_; }

  // What this run keeps beyond its objects (the game's context, caches, hooks); gone with the engine.
  [[nodiscard]] RunContext& ctx() { return ctx_; }
  [[nodiscard]] const RunContext& ctx() const { return ctx_; }

  // This run's clock (also Time::Current()) and the pauses that stop its game time.
  [[nodiscard]] Time& time() { return time_; }
  [[nodiscard]] PauseRequests& pauses() { return pauses_; }

  [[nodiscard]] RoutineScheduler& routines() { return routines_; }
  [[nodiscard]] InvokeScheduler& invokes() { return invokes_; }
  [[nodiscard]] tween::TweenManager& tweens() { return tweens_; }

  // While a scope is open, Awake/OnEnable of new components wait until it closes, so a builder can make a whole
  // tree first. Scopes nest.
  class ConstructScope {
   public:
    ConstructScope();
    ~ConstructScope();
    ConstructScope(const ConstructScope&) = delete;
    ConstructScope& operator=(const ConstructScope&) = delete;
  };

  // Internal hooks for Object/Component.
  void RegisterComponent(Component* component);
  void ComponentActivated(Component* component);
  void ComponentDeactivated(Component* component);
  void QueueDestroy(Object* object);
  void QueueDestroy(Component* component);

 private:
  void RunStarts();
  void ForEachComponent(void (*fn)(Component*));
  void FlushConstruction();
  void DestroyNow(Object* object);
  void DestroyComponentNow(Component* component);
  void DestroySubtreeCallbacks(Object* object);
  void CompactRegistry();

  // Declared first so it is destroyed last; the destructor also clears it once the objects are gone.
  RunContext ctx_;
  Time time_;
  PauseRequests pauses_{time_};
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* persistent_ = nullptr;
  Scene* activeScene_ = nullptr;
  std::vector<Component*> registry_;  // creation order; nullptr where destroyed
  std::vector<Handle<Component>> startQueue_;
  std::vector<Handle<Component>> constructQueue_;
  std::vector<Handle<Object>> destroyQueue_;
  std::vector<Handle<Component>> destroyComponentQueue_;
  std::vector<EngineSystem*> systems_;
  RoutineScheduler routines_;
  InvokeScheduler invokes_;
  tween::TweenManager tweens_;
  double fixedAccumulator_ = 0;
  int constructDepth_ = 0;
  bool registryDirty_ = false;
  bool quitRequested_ = false;
  bool shuttingDown_ = false;
};

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
  for (Component* c : registry_) {
    if (!c || c->isDestroyed()) continue;
    if (auto* t = dynamic_cast<T*>(c)) {
      if (includeInactive || c->object().activeInHierarchy()) return t;
    }
  }
  return nullptr;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (Component* c : registry_) {
    if (!c || c->isDestroyed()) continue;
    if (auto* t = dynamic_cast<T*>(c)) {
      if (includeInactive || c->object().activeInHierarchy()) out.push_back(t);
    }
  }
  return out;
}

template <class T>
[[nodiscard]] T* FindObjectOfType(bool includeInactive = false) {
  return Engine::Current().FindObjectOfType<T>(includeInactive);
}
inline void DontDestroyOnLoad(Object* object) { Engine::Current().DontDestroyOnLoad(object); }

}  // namespace engine
