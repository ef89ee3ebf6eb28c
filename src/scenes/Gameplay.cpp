// The gameplay scene: the menus and the play field. Its content is added by the parts that own it.

#include "engine/scene/Scene.h"
#include "scenes/SceneContent.h"

namespace scenes {

std::vector<SceneContent>& GameplayContent() {
  static std::vector<SceneContent> content;
  return content;
}

void BuildGameplay(engine::Scene& scene) {
  for (const SceneContent& entry : GameplayContent()) entry.build(scene);
}

}  // namespace scenes
