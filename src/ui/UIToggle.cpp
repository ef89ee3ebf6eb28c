/*
 * A selection goes through the group, which then switches each listed toggle.
 */
#include "ui/UIToggle.h"

#include "engine/object/Object.h"

void UIToggle::Select() {
  if (group) group->Select(this);
}

void UIToggle::Toggle(bool on) {
  for (const auto& o : toggleObj) {
    if (o) o->SetActive(on);
  }
  // Selecting a toggle that is already on runs this again.
  if (on && OnToggleEvent) OnToggleEvent();
}

void UIToggleGroup::Select(UIToggle* toggle) {
  for (const auto& t : listToggle) {
    if (t) t->Toggle(t.get() == toggle);
  }
}
