#pragma once
// FixTrailEffect: wipes the trails of a pooled object when it is hidden, so that it does not draw a streak
// from its old place when it comes back somewhere else.

#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine::anim {
class Trail;
}

class FixTrailEffect : public engine::Component {
 public:
  std::vector<engine::Handle<engine::anim::Trail>> trails;

 protected:
  void OnDisable() override;
};
