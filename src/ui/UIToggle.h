#pragma once
// UIToggle and UIToggleGroup: radio-style toggles. Selecting one turns it on and every other toggle of its
// group off.

#include <functional>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {
class Object;
}

class UIToggleGroup;

class UIToggle : public engine::Component {
 public:
  engine::Handle<UIToggleGroup> group;
  // Shown while the toggle is on; missing entries are skipped.
  std::vector<engine::Handle<engine::Object>> toggleObj;
  // Runs when the toggle turns on.
  std::function<void()> OnToggleEvent;

  // Asks the group to select this toggle (bound to a control).
  void Select();
  void Toggle(bool on);
};

class UIToggleGroup : public engine::Component {
 public:
  std::vector<engine::Handle<UIToggle>> listToggle;

  // `toggle` on, every other one off, in list order. A toggle outside the list leaves all of them off.
  void Select(UIToggle* toggle);
};
