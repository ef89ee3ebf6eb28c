/*
 * Keeps the one shared list of panel prefabs, made on first use so that static registrations find
 * it built in whatever order they run.
 */
#include "scenes/PanelCatalogue.h"

namespace scenes {

std::vector<engine::Prefab>& PanelTemplates() {
  static std::vector<engine::Prefab> templates;
  return templates;
}

}  // namespace scenes
