#pragma once
// UIFollowWorld: holds the references a name tag needs to follow a world object; it moves nothing itself.

#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {
class Text;
class Transform;
struct Camera;
}  // namespace engine

class UIFollowWorld : public engine::Component {
 public:
  engine::Transform* myTrans = nullptr;
  engine::Transform* target = nullptr;
  engine::Handle<engine::Text> nameLb;
  engine::Camera* cam = nullptr;

  // Records the main camera (nullptr without a renderer).
  void RegisterTarget();

 protected:
  void OnEnable() override;
};
