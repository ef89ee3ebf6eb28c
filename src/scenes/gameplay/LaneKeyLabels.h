#pragma once
// LaneKeyLabels: under each lane button, the names of the keys that press it ("D · Left"), shown while the
// keyboard is what the player used last and hidden as soon as a finger, the mouse or a pad takes over.

#include <array>

#include "engine/input/LaneKeyMap.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {
class Text;
}

class LaneKeyLabels : public engine::Component {
 public:
  // World y of the labels' centres: under the lane buttons, above the screen's bottom edge.
  static constexpr float kLabelY = -4.3f;
  // Canvas units: a lane is about 270 wide at 9:16.
  static constexpr float kLabelWidth = 250;
  static constexpr float kLabelTextSize = 34;
  std::array<float, 4> laneX{};
  std::array<engine::Handle<engine::Text>, 4> lsKeyLabel{};

  // "D · Left".
  [[nodiscard]] static std::string LabelOf(const engine::LaneKeyMap& map, int lane);

 protected:
  void LateUpdate() override;

 private:
  bool shown_ = false;
  bool placed_ = false;
  engine::LaneKeyMap shownMap_;
};
