#pragma once
// The single-instance bases of the game's managers.
//
//   Singleton<T>             records itself on creation and lives across scene loads; T::Instance() finds or
//                            creates one, and returns nullptr (with a warning) while the application quits.
//   SingletonDestroy<T>      records itself on creation and dies with its scene.
//   SingletonDontDestroy<T>  records nothing itself; an instance it has to create lives across scene loads.
//
// The instance is held through a handle, so one whose object was destroyed reads as none and the next call
// looks again.

#include <mutex>
#include <string>

#include "engine/object/Engine.h"
#include "engine/object/Handle.h"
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
    _instance = engine::Handle<T>(static_cast<T*>(this));
    instanceRun_ = engine::Engine::runId();
    engine::DontDestroyOnLoad(&object());
  }
  void OnApplicationQuit() override { quitRun_ = engine::Engine::runId(); }

 private:
  static inline engine::Handle<T> _instance;
  static inline std::mutex _lock;
  // Statics outlive an engine: these tie them to the run that set them.
  static inline int64_t instanceRun_ = -1;
  static inline int64_t quitRun_ = -1;
};

template <class T>
T* Singleton<T>::Instance() {
  if (applicationIsQuitting()) {
    engine::log::Warning("[Singleton] Instance '" + engine::TypeName<T>() +
                         "' already destroyed on application quit. Won't create again - returning null.");
    return nullptr;
  }
  std::lock_guard lock(_lock);
  if (instanceRun_ != engine::Engine::runId()) _instance.Reset();
  if (!_instance) {
    engine::Engine& e = engine::Engine::Current();
    _instance = engine::Handle<T>(e.FindObjectOfType<T>());
    instanceRun_ = engine::Engine::runId();
    if (_instance) e.DontDestroyOnLoad(&_instance->object());
    if (e.FindObjectsOfType<T>().size() > 1) {
      engine::log::Error(
          "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the "
          "scene might fix it.");
      return _instance.get();
    }
    if (!_instance) {
      engine::Object* o = engine::Object::Create("(singleton) " + engine::TypeName<T>());
      e.DontDestroyOnLoad(o);
      // The new component's creation step records it as well.
      _instance = engine::Handle<T>(o->AddComponent<T>());
    }
  }
  return _instance.get();
}

template <class T>
class SingletonDestroy : public engine::Component {
 public:
  // The recorded instance, else one found in the loaded scenes, else a new one on a new object of the active scene.
  static T* Instance();
  static void SetInstance(T* value) {
    _instance = engine::Handle<T>(value);
    instanceRun_ = engine::Engine::runId();
  }

 protected:
  void Awake() override { SetInstance(static_cast<T*>(this)); }

 private:
  static inline engine::Handle<T> _instance;
  static inline int64_t instanceRun_ = -1;
};

template <class T>
T* SingletonDestroy<T>::Instance() {
  if (instanceRun_ != engine::Engine::runId()) _instance.Reset();
  if (!_instance) {
    engine::Engine& e = engine::Engine::Current();
    T* found = e.FindObjectOfType<T>();
    if (!found) {
      engine::Object* o = engine::Object::Create(engine::TypeName<T>());
      found = o->AddComponent<T>();
    }
    SetInstance(found);
  }
  return _instance.get();
}

template <class T>
class SingletonDontDestroy : public engine::Component {
 public:
  // The recorded instance, else one found in the loaded scenes, else a new one on a new object that lives across
  // scene loads.
  static T* Instance();
  static void SetInstance(T* value) {
    _instance = engine::Handle<T>(value);
    instanceRun_ = engine::Engine::runId();
  }

 private:
  static inline engine::Handle<T> _instance;
  static inline int64_t instanceRun_ = -1;
};

template <class T>
T* SingletonDontDestroy<T>::Instance() {
  if (instanceRun_ != engine::Engine::runId()) _instance.Reset();
  if (!_instance) {
    engine::Engine& e = engine::Engine::Current();
    T* found = e.FindObjectOfType<T>();
    if (!found) {
      engine::Object* o = engine::Object::Create(engine::TypeName<T>());
      e.DontDestroyOnLoad(o);
      found = o->AddComponent<T>();
    }
    SetInstance(found);
  }
  return _instance.get();
}
