/*
 * Finds the template for a panel id by building a throwaway copy of a template, asking it for its
 * id and caching the answer, so later lookups only compare ids.
 */
#include "ui/PanelInstance.h"

#include "engine/object/Log.h"
#include "ui/UIPanel.h"

UI_PANEL PanelInstance::GetID(size_t index) const {
  if (index >= Instances.size()) return UI_PANEL::NONE;
  // A change in the number of templates drops all cached ids, and each is read again when next
  // asked for.
  if (ids_.size() != Instances.size()) ids_.assign(Instances.size(), std::nullopt);
  if (!ids_[index]) {
    // Under an inactive holder nothing of the copy wakes up: no creation step, no relays, no routines.
    engine::Object* holder = engine::Object::Create("(panel template probe)");
    holder->SetActive(false);
    auto* panel = engine::Instantiate<UIPanel>(Instances[index], holder);
    ids_[index] = panel ? panel->GetID() : UI_PANEL::NONE;
    if (!panel) {
      engine::log::Error("PanelInstance: template '" + Instances[index].name +
                         "' builds no UIPanel on its root object; give its root a panel component.");
    }
    engine::Destroy(holder);
  }
  return *ids_[index];
}

const engine::Prefab* PanelInstance::Find(UI_PANEL id) const {
  for (size_t i = Instances.size(); i-- > 0;) {
    if (GetID(i) == id) return &Instances[i];
  }
  return nullptr;
}
