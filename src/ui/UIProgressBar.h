#pragma once
// UIProgressBar: a bar whose value (0..1) shows as FG's fill amount, or as FG's width when Sliced. A value
// set lower without `reverse` wraps around: the bar runs to full, empties and fills to the new value, 0.3 s
// in all, shared in proportion to the distance run.

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/routine/Routine.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class UIProgressBar : public engine::Component {
 public:
  // A caption the bar never writes.
  engine::Handle<engine::Text> ProgressLb;
  engine::Handle<engine::Image> FG;
  // Its width is the full width in sliced mode.
  engine::Handle<engine::Image> BG;
  // A marker on the fill edge (fill mode), optional.
  engine::Handle<engine::Image> Thumb;
  float value = 0;
  bool Sliced = false;

  static constexpr float kTweenSeconds = 0.3f;

  void SetValue(float newValue, bool reverse);

 protected:
  // Places the thumb on the fill edge after every update.
  void LateUpdate() override;

 private:
  engine::Routine WrapFill(float oldFill, float newFill);
  engine::Routine WrapWidth(float oldWidth, float newWidth, float fullWidth);
};
