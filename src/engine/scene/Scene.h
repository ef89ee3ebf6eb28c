#pragma once
// Scene: owns its root objects (and so every object below them).

#include <memory>
#include <string>
#include <vector>

#include "engine/object/Object.h"

namespace engine {

class Scene {
 public:
  Scene(std::string sceneName, int index) : name(std::move(sceneName)), buildIndex(index) {}
  ~Scene();

  const std::string name;
  // Position in the build list; -1 for the persistent set.
  const int buildIndex;

  [[nodiscard]] size_t rootCount() const { return roots_.size(); }
  [[nodiscard]] Object* GetRoot(size_t index) const { return roots_[index].get(); }
  // A root by name, or by "Root/child/..." path.
  [[nodiscard]] Object* Find(std::string_view path) const;

 private:
  friend class Object;
  friend class Engine;
  std::vector<std::unique_ptr<Object>> roots_;
};

}  // namespace engine
