#pragma once
// Singleton<T>: one manager instance per type, reachable as T::Instance() and kept across scene loads.

#include <mutex>
#include <string>

#include "engine/object/Engine.h"
#include "engine/object/Log.h"
#include "engine/object/TypeName.h"

template <class T>
class Singleton : public engine::Component {
 public:
  // The instance: the recorded one, else one found in the loaded scenes, else a new one on a new object.
  // nullptr (with a warning) while the application quits.
  static T* Instance();
  static bool applicationIsQuitting() { return quitRun_ == engine::Engine::runId(); }

 protected:
  // Derived classes that extend creation call this first.
  void Awake() override {
    _instance = static_cast<T*>(this);
    instanceRun_ = engine::Engine::runId();
    engine::DontDestroyOnLoad(&object());
  }
  void OnApplicationQuit() override { quitRun_ = engine::Engine::runId(); }
  void OnDestroy() override {
    if (_instance == static_cast<T*>(this)) _instance = nullptr;
  }

 private:
  static inline T* _instance = nullptr;
  static inline std::mutex _lock;
  // Statics outlive an engine: these tie them to the run that set them.
  static inline int64_t instanceRun_ = -1;
  static inline int64_t quitRun_ = -1;
};

template <class T>
T* Singleton<T>::Instance() {
  const std::string typeName = engine::TypeName<T>();
  if (applicationIsQuitting()) {
    engine::log::Warning("[Singleton] Instance '" + typeName +
                         "' already destroyed on application quit. Won't create again - returning null.");
    return nullptr;
  }
  std::lock_guard lock(_lock);
  if (instanceRun_ != engine::Engine::runId()) _instance = nullptr;
  if (!_instance) {
    engine::Engine& e = engine::Engine::Current();
    _instance = e.FindObjectOfType<T>();
    instanceRun_ = engine::Engine::runId();
    if (_instance) e.DontDestroyOnLoad(&_instance->object());
    if (e.FindObjectsOfType<T>().size() > 1) {
      engine::log::Error(
          "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the "
          "scene might fix it.");
      return _instance;
    }
    if (!_instance) {
      engine::Object* o = engine::Object::Create("(singleton) " + typeName);
      e.DontDestroyOnLoad(o);
      _instance = o->AddComponent<T>();
    }
  }
  return _instance;
}
