#pragma once
// Object: a named node of a scene with an active flag, a transform, ordered children and components.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/Math.h"

namespace engine {

class Object;
class Scene;

// Local position, Euler rotation (degrees; z is the one a 2D scene turns) and scale relative to the parent.
class Transform {
 public:
  explicit Transform(Object& owner) : owner_(&owner) {}

  Vec3 localPosition{};
  Vec3 localEulerAngles{};
  Vec3 localScale{1, 1, 1};

  [[nodiscard]] Object& object() const { return *owner_; }
  [[nodiscard]] Transform* parent() const;
  [[nodiscard]] Affine2D LocalMatrix() const;
  [[nodiscard]] Affine2D WorldMatrix() const;
  // World position; z is carried through unchanged (it only orders drawing).
  [[nodiscard]] Vec3 position() const;
  void SetPosition(Vec3 world);
  [[nodiscard]] float worldRotation() const;
  [[nodiscard]] Vec2 lossyScale() const;

 private:
  Object* owner_;
};

class Object {
 public:
  // Creates an object in the engine's active scene, or under `parent`. The engine owns it.
  static Object* Create(std::string name, Object* parent = nullptr);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Object* AddChild(std::string childName) { return Create(std::move(childName), this); }

  std::string name;
  Transform transform{*this};

  [[nodiscard]] bool activeSelf() const { return activeSelf_; }
  // Own flag and every ancestor's.
  [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  [[nodiscard]] Object* parent() const { return parent_; }
  [[nodiscard]] size_t childCount() const { return children_.size(); }
  [[nodiscard]] Object* GetChild(size_t index) const { return children_[index].get(); }
  // Moves this object (and its subtree) under `newParent` (nullptr: a root of its current scene), as the last child.
  void SetParent(Object* newParent, bool worldPositionStays = false);
  [[nodiscard]] int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();

  // A descendant by relative path "a/b/c", or nullptr.
  [[nodiscard]] Object* Find(std::string_view path) const;
  // "Root/child/.../this".
  [[nodiscard]] std::string Path() const;
  [[nodiscard]] Scene* scene() const;
  [[nodiscard]] bool isDestroyed() const { return destroyed_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  [[nodiscard]] T* GetComponent() const;
  template <class T>
  [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  [[nodiscard]] T* GetComponentInParent() const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  [[nodiscard]] const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

 private:
  friend class Engine;
  friend class Scene;
  Object(std::string objectName, Scene* owningScene);
  void AttachComponent(std::unique_ptr<Component> component);
  std::unique_ptr<Object> DetachFromOwner();
  void AdoptChild(std::unique_ptr<Object> child, int index = -1);
  void RefreshActive(bool parentActive);

  std::shared_ptr<LifeToken> life_;
  Scene* scene_ = nullptr;  // set on roots; descendants ask their root
  Object* parent_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
};

// Deferred to the end of the frame; the object's subtree goes with it.
void Destroy(Object* object);
void Destroy(Component* component);

template <class T, class... Args>
T* Object::AddComponent(Args&&... args) {
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = component.get();
  AttachComponent(std::move(component));
  return raw;
}

template <class T>
T* Object::GetComponent() const {
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) return t;
  }
  return nullptr;
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (const auto& child : children_) {
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
T* Object::GetComponentInParent() const {
  for (const Object* o = this; o; o = o->parent_) {
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
void Object::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) out.push_back(t);
  }
  for (const auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

}  // namespace engine
