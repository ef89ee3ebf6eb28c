#pragma once
// Small helpers the panel manager and the screens share.

#include <string_view>
#include <vector>

#include "core/GameConst.h"

namespace engine {
class Object;
class Transform;
}  // namespace engine

class GameHelper {
 public:
  // The kind of a panel from its id's name: "...Screen..." is a screen, then "...Popup...", then "...Noti...";
  // anything else is NONE. Case-sensitive.
  [[nodiscard]] static PANEL_TYPE GetPanelType(std::string_view key);

  // Sets every listed object active or inactive, in order; null entries are skipped.
  static void SetActive(const std::vector<engine::Object*>* list, bool on);
  static void SetActive(const std::vector<engine::Object*>& list, bool on) { SetActive(&list, on); }

  // Child i of `parent` gets `on`, except the child at `exception`, which gets the opposite.
  static void SetChildActive(engine::Transform* parent, bool on, int exception);
};
