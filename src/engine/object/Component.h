#pragma once
// Component: behaviour attached to an Object, with the engine's lifecycle callbacks.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/object/Handle.h"

namespace engine {

class Object;
class Transform;
class Engine;
class Routine;

using RoutineId = uint64_t;

class Component {
 public:
  Component();
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  [[nodiscard]] Object& object() const { return *object_; }
  [[nodiscard]] Transform& transform() const;
  [[nodiscard]] bool enabled() const { return enabled_; }
  // A disabled component gets no Update/LateUpdate/FixedUpdate; its routines keep running.
  void SetEnabled(bool enabled);
  [[nodiscard]] bool isActiveAndEnabled() const;
  [[nodiscard]] bool isDestroyed() const { return destroyed_; }

  template <class T>
  [[nodiscard]] T* GetComponent() const;

  // Runs `routine` now up to its first wait; it belongs to this component and stops, without running
  // further, when the object goes inactive or is destroyed. Returns 0 when the object is inactive.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Delayed named calls on game time; cancelled when the object goes inactive or is destroyed.
  void Invoke(std::string name, float delaySeconds, std::function<void()> fn);
  void InvokeRepeating(std::string name, float delaySeconds, float rateSeconds, std::function<void()> fn);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  [[nodiscard]] bool IsInvoking(std::string_view name) const;

  [[nodiscard]] const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 public:
  virtual void OnApplicationQuit() {}
  virtual void OnApplicationPause(bool paused) { (void)paused; }

 private:
  friend class Object;
  friend class Engine;
  Object* object_ = nullptr;
  std::shared_ptr<LifeToken> life_;
  bool enabled_ = true;
  bool awakened_ = false;
  bool enableDelivered_ = false;  // OnEnable ran and OnDisable has not yet
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;  // Destroy was asked; gone at the end of the frame
  size_t registryIndex_ = 0;
};

}  // namespace engine
