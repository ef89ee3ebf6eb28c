#pragma once
// PanelInstance: the catalogue of panel templates. Each template builds an object whose main component is a
// UIPanel; a template answers to the id its panel returns from GetID().

#include <optional>
#include <vector>

#include "core/GameConst.h"
#include "engine/object/Prefab.h"

class PanelInstance {
 public:
  PanelInstance() = default;
  explicit PanelInstance(std::vector<engine::Prefab> instances) : Instances(std::move(instances)) {}

  std::vector<engine::Prefab> Instances;

  // The id the template at `index` answers to (NONE for a template without a panel, which is logged).
  // Read once per template, from a copy built inactive and destroyed at the end of the frame.
  [[nodiscard]] UI_PANEL GetID(size_t index) const;
  // The last template answering `id`, or nullptr.
  [[nodiscard]] const engine::Prefab* Find(UI_PANEL id) const;

 private:
  mutable std::vector<std::optional<UI_PANEL>> ids_;
};
