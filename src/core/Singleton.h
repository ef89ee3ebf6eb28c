#pragma once
// The single-instance bases of the game's managers.
//
//   Singleton<T>             records itself on creation and lives across scene loads; T::Instance() finds or
//                            creates one, and returns nullptr (with a warning) while the application quits.
//   SingletonDestroy<T>      records itself on creation and dies with its scene.
//   SingletonDontDestroy<T>  records nothing itself; an instance it has to create lives across scene loads.
//
// The instance is held through a handle, so one whose object was destroyed reads as none and the next call
// looks again. The record is the run's (it lives in the run context), so a new run starts with none.

#include <mutex>
#include <string>

#include "engine/object/Engine.h"
#include "engine/object/Handle.h"
#include "engine/object/Log.h"
#include "engine/object/TypeName.h"

// What one run records about the single T.
template <class T>
struct SingletonRecord {
  engine::Handle<T> instance;
  bool quitting = false;  // the application quit in this run: no new instance
  std::mutex lock;

  // The current run's record, made on first use.
  static SingletonRecord& Current() { return engine::Engine::Current().ctx().ensure<SingletonRecord>(); }
};

template <class T>
class Singleton : public engine::Component {
 public:
  // The instance: the recorded one, else one found in the loaded scenes, else a new one on a new object.
  // nullptr (with a warning) while the application quits.
  static T* Instance();
  static bool applicationIsQuitting() {
    engine::Engine* e = engine::Engine::TryCurrent();
    const SingletonRecord<T>* record = e ? e->ctx().find<SingletonRecord<T>>() : nullptr;
    return record && record->quitting;
  }

 protected:
  // Derived classes that extend creation call this first.
  void Awake() override {
    SingletonRecord<T>::Current().instance = engine::Handle<T>(static_cast<T*>(this));
    engine::DontDestroyOnLoad(&object());
  }
  void OnApplicationQuit() override { SingletonRecord<T>::Current().quitting = true; }
};

template <class T>
T* Singleton<T>::Instance() {
  if (applicationIsQuitting()) {
    engine::log::Warning("[Singleton] Instance '" + engine::TypeName<T>() +
                         "' already destroyed on application quit. Won't create again - returning null.");
    return nullptr;
  }
  SingletonRecord<T>& record = SingletonRecord<T>::Current();
  std::lock_guard lock(record.lock);
  engine::Handle<T>& instance = record.instance;
  if (!instance) {
    engine::Engine& e = engine::Engine::Current();
    instance = engine::Handle<T>(e.FindObjectOfType<T>());
    if (instance) e.DontDestroyOnLoad(&instance->object());
    if (e.FindObjectsOfType<T>().size() > 1) {
      engine::log::Error(
          "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the "
          "scene might fix it.");
      return instance.get();
    }
    if (!instance) {
      engine::Object* o = engine::Object::Create("(singleton) " + engine::TypeName<T>());
      e.DontDestroyOnLoad(o);
      // The new component's creation step records it as well.
      instance = engine::Handle<T>(o->AddComponent<T>());
    }
  }
  return instance.get();
}

template <class T>
class SingletonDestroy : public engine::Component {
 public:
  // The recorded instance, else one found in the loaded scenes, else a new one on a new object of the active scene.
  static T* Instance();
  static void SetInstance(T* value) { SingletonRecord<T>::Current().instance = engine::Handle<T>(value); }

 protected:
  void Awake() override { SetInstance(static_cast<T*>(this)); }
};

template <class T>
T* SingletonDestroy<T>::Instance() {
  if (!SingletonRecord<T>::Current().instance) {
    engine::Engine& e = engine::Engine::Current();
    T* found = e.FindObjectOfType<T>();
    if (!found) {
      engine::Object* o = engine::Object::Create(engine::TypeName<T>());
      found = o->AddComponent<T>();
    }
    SetInstance(found);
  }
  return SingletonRecord<T>::Current().instance.get();
}

template <class T>
class SingletonDontDestroy : public engine::Component {
 public:
  // The recorded instance, else one found in the loaded scenes, else a new one on a new object that lives across
  // scene loads.
  static T* Instance();
  static void SetInstance(T* value) { SingletonRecord<T>::Current().instance = engine::Handle<T>(value); }
};

template <class T>
T* SingletonDontDestroy<T>::Instance() {
  if (!SingletonRecord<T>::Current().instance) {
    engine::Engine& e = engine::Engine::Current();
    T* found = e.FindObjectOfType<T>();
    if (!found) {
      engine::Object* o = engine::Object::Create(engine::TypeName<T>());
      e.DontDestroyOnLoad(o);
      found = o->AddComponent<T>();
    }
    SetInstance(found);
  }
  return SingletonRecord<T>::Current().instance.get();
}
