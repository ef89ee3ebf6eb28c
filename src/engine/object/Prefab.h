#pragma once
// Prefab: a named function that builds an object tree. Pools and catalogues key on the Prefab itself.

#include <functional>
#include <string>

#include "engine/object/Object.h"

namespace engine {

struct Prefab {
  std::string name;
  // Fills `root` (already named after the prefab) with components and children.
  std::function<void(Object& root)> build;
};

// Builds the prefab under `parent` (nullptr: a root of the active scene). Awake and OnEnable of everything
// built run after the whole tree exists, in creation order.
Object* Instantiate(const Prefab& prefab, Object* parent = nullptr);
// Same, then returns the root's T (nullptr if it has none).
template <class T>
T* Instantiate(const Prefab& prefab, Object* parent = nullptr) {
  Object* o = Instantiate(prefab, parent);
  return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace engine
